#include "kitchen/FirstServeHand.h"

#include "kitchen/CharacterManager.h"
#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_picker.h"
#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/settings.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(FirstServeHand, t) { t.needs({"Hand_Ind_Art"}); }

namespace {

// One row per kitchen: its stations (shared with the demo) and where the first serve is kept.
struct HandKitchen {
    const char* scene;
    const char* key;
    kitchen_picker::Kitchen (*stations)();
};
const HandKitchen kitchens[] = {{"DonutKitchen", "first_served_donut", kitchen_picker::donut},
                                {"Burger", "first_served_burger", kitchen_picker::burger},
                                {"FishKitchen", "first_served_fish", kitchen_picker::fish},
                                {"PizzaKitchen", "first_served_pizza", kitchen_picker::pizza}};

const HandKitchen* kitchen_of(const std::string& scene) {
    for (const HandKitchen& k : kitchens)
        if (scene == k.scene) return &k;
    return nullptr;
}

constexpr double every = 0.2;              // seconds between looks at the counter
constexpr double bob = 0.25, bob_time = 0.45;
constexpr const char* bounce_id = "first_serve_hand";

}  // namespace

FirstServeHand::FirstServeHand() = default;
FirstServeHand::~FirstServeHand() = default;

std::string FirstServeHand::key_of(const std::string& scene) {
    const HandKitchen* k = kitchen_of(scene);
    return k ? k->key : "";
}

void FirstServeHand::start() {
    const HandKitchen* k = kitchen_of(scenes().current_name());
    rest_y_ = find("Hand_Ind_Art").local_position().y;
    show(false);
    if (!k || settings().get_int(k->key) == 1) return;
    key_ = k->key;
    stations_ = std::make_unique<kitchen_picker::Kitchen>(k->stations());
    counter_ = scene().find_behaviour<PlaceHolderManager>();
    invoke_repeating("look", every, every, [this] { look(); });
}

void FirstServeHand::served() {
    if (!stations_) return;  // no hand in this kitchen, or gone already
    settings().set_int(key_, 1);
    cancel_invoke("look");
    stations_.reset();
    point_at(nullptr);
}

void FirstServeHand::look() {
    if (!stations_) return;
    const SceneView view(scene());
    SceneObject* target = nullptr;
    Input& input = game().input();
    for (const std::string& name : kitchen_picker::pick(*stations_, view)) {
        SceneObject* o = scene().find(name);
        if (!o || !SceneView::seen(*o)) continue;
        // A dish on its way back from a customer is served already, whatever the plate shows.
        if (SceneObject* item = o->child(0); item && counter_ && counter_->in_flight(*item)) continue;
        const Vec2 at = o->hitbox() ? o->hitbox_rect().centre() : o->position().xy();
        // Only what a press there would reach: nothing under a panel, nothing shut.
        if (input.target_at(scene(), input.world_to_screen(at, scene())).get() != o) continue;
        target = o;
        break;
    }
    point_at(target);
}

void FirstServeHand::point_at(SceneObject* target) {
    if (target == target_.get()) return;
    target_ = target ? target->handle() : ObjectHandle{};
    tweens().kill(bounce_id);
    show(target != nullptr);
    if (!target) return;
    // The object sits on the point pressed; its picture, placed so the fingertip touches that
    // point, bobs above it.
    const Vec2 at = target->hitbox() ? target->hitbox_rect().centre() : target->position().xy();
    object().set_position({at.x, at.y, object().position().z});
    SceneObject& art = find("Hand_Ind_Art");
    art.set_local_position({art.local_position().x, rest_y_, art.local_position().z});
    tweens().move_local_y(art, rest_y_ + bob, bob_time)
        .ease(Ease::InOutSine)
        .loops(-1, Loop::Yoyo)
        .id(bounce_id);
}

void FirstServeHand::show(bool shown) {
    if (Sprite* s = find("Hand_Ind_Art").sprite()) s->enabled = shown;
}
