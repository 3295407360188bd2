#include "shell/OfferWall.h"

#include <algorithm>
#include <array>

#include "platform/content/registry.h"
#include "platform/game/game.h"
#include "platform/overlay/build.h"
#include "platform/scene/tweens.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(OfferWall, t) { t.handler("ShowRewardedVideo", &OfferWall::ShowRewardedVideo); }

namespace {
std::string unlock_key(SceneObject& item) { return item.parent() ? item.parent()->name() + item.name() : std::string(); }

constexpr double pop_in = 0.3;
}  // namespace

void OfferWall::ShowRewardedVideo() {
    // The video asked for still has to end (watched or abandoned) before the next request;
    // the ad service outlives the scene that asked, so leaving and coming back asks nothing.
    if (ads().rewarded_pending() || card_open()) return;
    SceneObject* control = game().input().last_pressed_control().get();
    SceneObject* item = control ? control->parent() : nullptr;
    if (!item || !item->parent()) {
        log().error("OfferWall: the pressed lock button has no item inside a container");
        return;
    }
    offered_ = item->handle();
    show_card(*item);
}

// On a canvas of its own, over the lists: a shade that takes every press (a tap beside the card
// closes it), the card with its "Ad" tag, the prize and the play picture, and a close button.
// Built at the first lock tapped, then shown again with the next item.
void OfferWall::build_card() {
    Scene& s = scene();
    SceneObject& root = s.create(card_name);
    root.add_canvas();
    card_ = root.handle();
    SceneObject& shade = image_object(s, root, "Reward_Shade", "", {1280, 720}, {0, 0});
    shade.image()->tint = {0.13, 0.07, 0.2, 0.62};
    shade.image()->blocks_pointer = true;
    ObjectHandle self = object().handle();
    auto on_wall = [self](void (OfferWall::*fn)()) {
        return [self, fn] {
            if (SceneObject* o = self.get())
                if (OfferWall* wall = o->get<OfferWall>()) (wall->*fn)();
        };
    };
    shade.add_button().listeners.push_back(on_wall(&OfferWall::close_card));
    SceneObject& card = image_object(s, root, "Reward_Panel", "Gate/Panel", {640, 420}, {0, -10});
    card.image()->blocks_pointer = true;
    SceneObject& tag = image_object(s, card, "Reward_Ad", "Shell/Ad_Tag", {84, 48}, {-240, 150});
    label_object(s, tag, "Reward_Ad_Label", "Ad", 30, {0, 1}, {0.5, 0.1, 0.1, 1}).label()->size = {80, 44};
    prize_ = image_object(s, card, "Reward_Prize", "", {170, 170}, {-140, -10}).handle();
    SceneObject& play = image_object(s, card, play_name, "Shell/Reward_Play", {220, 180}, {130, -10});
    // Alive once the card is in (show_card): a double tap on the lock asks for nothing.
    play.add_button().listeners.push_back(on_wall(&OfferWall::watch));
    play_ = play.handle();
    SceneObject& close = image_object(s, card, close_name, "Gate/Close", {80, 80}, {290, 180});
    close.add_button().listeners.push_back(on_wall(&OfferWall::close_card));
    panel_ = card.handle();
    shade_ = shade.handle();
}

void OfferWall::show_card(SceneObject& item) {
    if (!card_.get()) build_card();
    SceneObject* root = card_.get();
    SceneObject* card = panel_.get();
    if (!root || !card) return;
    if (SceneObject* shown = prize_.get()) {
        Image& to = *shown->image();
        to.asset = item.image() ? item.image()->asset : std::string();
        to.size = {170, 170};
        if (const Image* from = item.image(); from && from->size.x > 0 && from->size.y > 0) {
            // The item's own proportions, in a 170 x 170 box.
            const double k = 170.0 / std::max(from->size.x, from->size.y);
            to.size = {from->size.x * k, from->size.y * k};
        }
    }
    root->set_active(true);
    const std::array alive{play_, shade_};
    for (const ObjectHandle& h : alive)
        if (SceneObject* o = h.get()) o->button()->enabled = false;
    tweens().kill(*card);
    card->set_local_scale({0, 0, 1});
    tweens().scale(*card, 1, pop_in).ease(Ease::OutBack).on_complete([alive] {
        for (const ObjectHandle& h : alive)
            if (SceneObject* o = h.get())
                if (Button* b = o->button()) b->enabled = true;
    });
}

bool OfferWall::card_open() const {
    const SceneObject* c = card_.get();
    return c && c->active_self();
}

void OfferWall::close_card() {
    if (SceneObject* c = card_.get()) c->set_active(false);
}

void OfferWall::watch() {
    SceneObject* item = offered_.get();
    close_card();
    if (!item || ads().rewarded_pending()) return;
    parent = item->handle();
    // The video may end after this scene is gone: then the unlock is still stored.
    ObjectHandle self = object().handle(), wanted = parent;
    std::string key = unlock_key(*item);
    GameServices* run = &game();
    ads().show_rewarded([self, wanted, key, run](bool completed) {
        SceneObject* o = self.get();
        OfferWall* wall = o ? o->get<OfferWall>() : nullptr;
        if (wall && wanted.get()) {
            wall->parent = wanted;
            wall->RewardedVideoCompleted(completed);
        } else if (completed) {
            run->settings().set_int(key, 1);
        }
    });
}

void OfferWall::RewardedVideoCompleted(bool completed) {
    if (!completed) return;  // abandoned: the item stays locked and may be tried again
    SceneObject* item = parent.get();
    if (!item) return;
    if (SceneObject* badge = item->child(0)) {
        badge->set_local_scale({0, 0, 0});
        // A badge shrunk to nothing would still catch a press at its very centre and ask
        // for another video instead of letting the item answer.
        badge->set_active(false);
    }
    if (auto* button = item->button()) button->enabled = true;
    if (std::string key = unlock_key(*item); !key.empty()) settings().set_int(key, 1);
}
