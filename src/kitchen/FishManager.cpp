#include "kitchen/FishManager.h"

#include "kitchen/kitchen_ops.h"
#include "kitchen/padlocks.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"

using namespace tinsel;

namespace {
const KitchenPadlocks& padlocks = kitchen_padlocks("FishKitchen");
const std::string lock_suffix = padlocks.suffix;
// Any visible item takes each once, in any order.
const IngredientRule chilli{'c', {}, {}, 0.1, nullptr};
const IngredientRule spinach{'g', {}, {}, 0.1, nullptr};
const IngredientRule onion{'o', {}, {}, 0, nullptr};
// Bowls 2 and 3 follow their "-fish" padlocks; an empty bowl's picture hides under its soup.
const TrayRules soup_bowls{lock_suffix, true};
// Taps 2 and 3 follow their "-fish" padlocks; the fish kitchen's glasses stand still when full.
const FishKitchenRules fish_rules{true, true, {lock_suffix, 1, false, true}};
}  // namespace

TINSEL_BEHAVIOUR(FishManager, t) { describe_fish_kitchen(t); }

FishManager::FishManager() : FishManager(fish_rules) {}

void FishManager::start() {
    if (rules_->opens_stations) open_start_stations(settings(), padlocks);
    PlaceHolderManager* c = counter();
    SceneObject* first_grill = c && !c->Grill.empty() ? c->Grill[0].get() : nullptr;
    if (!rules_->shows_pieces && first_grill && first_grill->sprite()) {
        // This kitchen bakes on its grills without changing their pictures: its pieces are the
        // picture the scene gave the grills, whatever was grilled on them since.
        Fish = {AssetRef{first_grill->sprite()->asset}, AssetRef{}};
    }
    if (c)
        for (int k = 1; k <= 3; ++k) c->fill_glass(k, rules_->pour);
    set_text(*this, find("TextCoin"), std::to_string(settings().get_int("coin")));
}

void FishManager::FishBtn() { put_piece(Fish, "Fish", false); }
void FishManager::SteakBtn() { put_piece(steak, "steak", true); }

void FishManager::put_piece(const std::vector<AssetRef>& looks, const char* field, bool grilled) {
    if (looks.size() < 2) {
        log().error_once(type_name() + "|" + field, type_name() + " needs the raw and the done piece in " + field);
        return;
    }
    fry(lock_suffix, looks[0], [this, &looks, grilled](ObjectHandle go) {
        piece_on(go);
        return grilled ? Cook(go, looks[1]) : CookChicken(go, looks[1]);
    });
}

void FishManager::ChilliBtn() { add_ingredient(chilli); }
void FishManager::SpinigBtn() { add_ingredient(spinach); }
void FishManager::OnionBtn() { add_ingredient(onion); }

void FishManager::SoupBtn() { start_script(ChipsReady(soup, soup_bowls)); }

void FishManager::home() { scenes().load("MainMenu"); }

void FishManager::RestingMachine(SceneObject& go) {
    if (PlaceHolderManager* c = counter()) c->refill(go, rules_->pour);
}
