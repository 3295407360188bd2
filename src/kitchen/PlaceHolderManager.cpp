#include "kitchen/PlaceHolderManager.h"

#include "kitchen/heart_meter.h"
#include <optional>
#include <utility>

#include "kitchen/CharacterManager.h"
#include "kitchen/DrinkManager.h"
#include "kitchen/FishManager.h"
#include "kitchen/GetClickedItem.h"
#include "kitchen/kitchen_levels.h"
#include "kitchen/kitchen_ops.h"
#include "kitchen/padlocks.h"
#include "platform/game/game.h"
#include "platform/scene/playback.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/scene/tweens.h"
#include "shell/Christmas_GameManager.h"
#include "shell/Helper.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(PlaceHolderManager, t) {
    t.field("OrderPLaceOne", &PlaceHolderManager::OrderPLaceOne);
    t.field("OrderPLaceTwo", &PlaceHolderManager::OrderPLaceTwo);
    t.field("OrderPLaceThree", &PlaceHolderManager::OrderPLaceThree);
    t.field("orderMatch", &PlaceHolderManager::orderMatch);
    t.field("BunBurger", &PlaceHolderManager::BunBurger);
    t.field("BunHotdog", &PlaceHolderManager::BunHotdog);
    t.field("HalfCookedHotDog", &PlaceHolderManager::HalfCookedHotDog);
    t.field("HalfCookedBurger", &PlaceHolderManager::HalfCookedBurger);
    t.field("HalfCookedChicken", &PlaceHolderManager::HalfCookedChicken);
    t.field("HalfCookedFish", &PlaceHolderManager::HalfCookedFish);
    t.field("HalfCookedSteak", &PlaceHolderManager::HalfCookedSteak);
    t.field("MeatBall", &PlaceHolderManager::MeatBall);
    t.field("Chicken", &PlaceHolderManager::Chicken);
    t.field("Hotdog", &PlaceHolderManager::Hotdog);
    t.field("Burger", &PlaceHolderManager::Burger);
    t.field("Plate", &PlaceHolderManager::Plate);
    t.field("Grill", &PlaceHolderManager::Grill);
    t.field("Drink", &PlaceHolderManager::Drink);
    t.handler("HalfCookedItem", &PlaceHolderManager::HalfCookedItem);
    t.handler("PlateBtn", &PlaceHolderManager::PlateBtn);
    t.handler("CheckBin", &PlaceHolderManager::CheckBin);
    t.needs({"TargetCoin", "LevelText", "CurvePoint", "BinBtn", "p_plate", "p_bin", "p_match", "s_bin", "s_serve",
             "s_serve_move", "s_match", "s_machine", "s_pour", "s_ready"});
}

// Before any start step: the level and what it brings.
void PlaceHolderManager::awake() { draw_level(); }

void PlaceHolderManager::draw_level() {
    Christmas_GameManager& state = Christmas_GameManager::Instance();
    // A board's choice is taken once, so a later road in without a board plays on the record.
    const std::optional<std::string> chosen = std::exchange(state.level_board, std::nullopt);
    board_ = chosen ? *chosen : home_board(scenes().current_name());
    std::optional<int> n = chosen ? parse_level(state.name) : std::nullopt;
    if (chosen && !n)
        log().error("PlaceHolderManager: \"" + state.name + "\" from the level board \"" + *chosen +
                    "\" is no level number; playing the lowest level not yet won");
    level_ = n ? *n : lowest_not_won(settings(), board_);
    state.name = std::to_string(level_);
    const LevelParameters p = draw_level_parameters(level_, random());
    CustomerCounter = p.customers;
    CustomerCallTime = p.call_time;
    barTime = p.bar_time;
}

void PlaceHolderManager::level_won() {
    won_ = true;
    record_win(settings(), board_, level_);
}

void PlaceHolderManager::choose_level(int n) const {
    Christmas_GameManager& state = Christmas_GameManager::Instance();
    state.name = std::to_string(n);
    state.level_board = board_;
}

void PlaceHolderManager::start() {
    // Whichever kitchen it serves, the counter opens the burger kitchen's taps (only those:
    // the pizza kitchen's plates read the burger kitchen's keys).
    for (const char* tap : {"Drink2", "Drink3"}) settings().set_int(padlock_key(kitchen_padlocks("Burger"), tap), 1);
    Christmas_GameManager::Instance().TargetMoney = 0;
    const int hearts = customers() ? customers()->TargetHeart : 0;
    show_hearts(*this, find("TargetCoin"), hearts, CustomerCounter / 2);
    SceneObject& level_text = find("LevelText");
    set_text(*this, level_text, "Level " + std::to_string(level_));
    // Longer numbers in smaller type, so "Level 21" and "Level 100" stay inside the badge.
    if (Label* l = level_text.label(); l && level_ >= 10) l->font_size *= level_ >= 100 ? 0.75 : 0.86;
    binFlag = false;
    if (scenes().current_name() == "Burger") {
        start_script(FillGlass(1, {}));
        start_script(FillGlass(2, {}));
    }
}

CharacterManager* PlaceHolderManager::customers() {
    return scene_single<CharacterManager>(*this, "CharacterManager");
}

// Returns a reference, so the caller can change the waiting coin in place. Any n outside 1 to 3
// lands on the fourth coin.
int& PlaceHolderManager::counter_coin(int n) {
    switch (n) {
        case 1: return CounterCoin1;
        case 2: return CounterCoin2;
        case 3: return CounterCoin3;
        default: return CounterCoin4;
    }
}

bool PlaceHolderManager::slot_pending(const SceneObject& slot) const {
    return pending_.count(slot.handle().index()) > 0;
}

std::string PlaceHolderManager::plate_suffix() const {
    // A kitchen with no plates for sale reads the unsuffixed keys.
    const KitchenPadlocks* padlocks = padlocks_of(scenes().current_name());
    return padlocks && sells_plates(*padlocks) ? padlocks->suffix : "";
}

// ---- a cooked piece onto a plate --------------------------------------------------------------

void PlaceHolderManager::put_on_plate(SceneObject& grill, SceneObject& item, const AssetRef& look, double size,
                                      bool pop_first) {
    tweens().kill(pop_id(grill));  // a piece taken as it pops onto its fryer must not grow back there
    grill.set_local_scale({0, 0, 0});
    // Both branches end with the same picture and size and differ only in the order the effects
    // start. An empty path leaves the item's present picture alone.
    if (pop_first) {
        if (!look.path.empty()) set_sprite_asset(item, look.path);
        pop(*this, item, size);
        hop(*this, item);
        wobble(*this, item);
        return;
    }
    if (!look.path.empty()) set_sprite_asset(item, look.path);
    wobble(*this, item);
    hop(*this, item);
    pop(*this, item, size);
}

void PlaceHolderManager::HalfCookedItem() {
    SceneObject* grill = GetClickedItem::ClickedItem.get();
    if (!grill) return;
    const std::string tapped = item_name(*grill);
    const std::string& scene = scenes().current_name();

    if (scene == "Burger" && tapped != "Fill-Chicken-Piece") {
        // A patty or a sausage goes into a bun already on a plate.
        for (auto& ref : Plate) {
            SceneObject* plate = ref.get();
            SceneObject* item = plate ? plate->child(0) : nullptr;
            if (!item || item->local_scale().x <= 0) continue;
            const std::string on_plate = item_name(*item);
            if (on_plate == "ht" && tapped == "susage-cooked") {
                put_on_plate(*grill, *item, HalfCookedHotDog, 1.5, true);
                return;
            }
            if (on_plate == "burger_icon" && tapped == "meat-cooked") {
                put_on_plate(*grill, *item, HalfCookedBurger, 1.5, false);
                return;
            }
        }
        return;
    }

    const std::string suffix = plate_suffix();
    const KitchenPadlocks* padlocks = padlocks_of(scene);
    const bool lock_scene = padlocks && sells_plates(*padlocks);
    for (std::size_t i = 0; i < Plate.size(); ++i) {
        SceneObject* plate = Plate[i].get();
        SceneObject* item = plate ? plate->child(0) : nullptr;
        // An item still popping onto its plate is not a free place, small as it is for now:
        // a second fryer tapped quickly must not drop its piece on the first one.
        if (!item || item->local_scale().x >= 1 || tweens().is_tweening(*item)) continue;
        if (i >= 2 && (!lock_scene || !station_open(*this, "Plate", static_cast<int>(i), suffix))) continue;
        if (scene == "Burger" || scene == "DonutKitchen") {
            tweens().kill(pop_id(*grill));
            grill->set_local_scale({0, 0, 0});
            set_sprite_asset(*item, HalfCookedChicken.path);
            wobble(*this, *item);
            hop(*this, *item);
            pop(*this, *item, 1.5);
        } else if (scene == "FishKitchen") {
            // Only a fried fish or a grilled steak leaves its grill: a raw piece taken onto a
            // plate would show whatever dish that plate held last.
            const AssetRef* look = tapped == "fh" ? &HalfCookedFish : tapped == "st" ? &HalfCookedSteak : nullptr;
            if (!look) return;
            grill->set_local_scale({0, 0, 0});
            set_sprite_asset(*item, look->path);
            wobble(*this, *item);
            hop(*this, *item);
            pop(*this, *item, 1);
        }
        return;
    }
}

// ---- serving ----------------------------------------------------------------------------------

void PlaceHolderManager::PlateBtn() {
    SceneObject* holder = GetClickedItem::ClickedItem.get();
    SceneObject* item = holder ? holder->child(0) : nullptr;
    if (!item) return;
    // An empty plate or glass, or an item already flying to a customer, has nothing to give:
    // serving it would mark an order done for nothing.
    if (item->local_scale().x <= 0 || flying_.count(item->handle().index())) return;
    Helper& helper = kitchen_helper(*this);
    helper.SetParticlePosition("p_plate", holder->name());
    play_particles(find("p_plate"));
    CharacterManager* cm = customers();
    if (!cm) return;
    // This has to run before Target is read below. It also runs in bin mode, which therefore
    // clears Target itself.
    cm->CheckCustomerOrder();

    // This is the one name that counts as a full glass here: it lets a glass be thrown away, and
    // it alone starts a refill.
    const bool glass = item_name(*item) == "fill-glass";
    if (binFlag) {
        // A glass still pouring has nothing in it to throw away; hidden, it would never come back.
        for (auto& d : Drink)
            if (d.get() == item && !glass) return;
        find("p_plate").set_position(holder->position());
        play_particles(find("p_plate"));
        helper.PlayParticle("p_bin", 0.2);
        // Scale zero is what makes the plate free for HalfCookedItem and stops a further PlateBtn
        // tap from using the item.
        item->set_local_scale({0, 0, 0});
        // A holder that hid its own picture behind its item (a soup bowl) shows it again.
        if (Sprite* s = holder->sprite()) s->enabled = true;
        play_sound(find("s_bin"));
        cm->Target.clear();
        if (glass) {
            // The fish kitchen's machine refills what goes in its bin.
            FishManager* fish = scenes().current_name() == "FishKitchen" ? scene().find_behaviour<FishManager>() : nullptr;
            // If the fish kitchen has no FishManager, its glass falls back to the counter's own
            // refill.
            if (fish) fish->RestingMachine(*item);
            else RestingMachine(*item);
        }
        return;
    }
    // With no slot named, the item simply stays on its plate.
    if (cm->Target.empty()) return;
    SceneObject* slot = try_find(cm->Target);
    // The bubble is two parents above the slot. If it has shrunk to nothing, the customer's order
    // is no longer showing and the item does not fly.
    SceneObject* bubble = slot && slot->parent() ? slot->parent()->parent() : nullptr;
    if (bubble && bubble->local_scale().x > 0) {
        AnimateOrder(*item, cm->Target);
        play_sound(find("s_serve"));
        play_sound(find("s_serve_move"));
    }
    // AnimateOrder has already cleared this when the item flew; this line covers a bubble that had
    // closed, so the old slot name does not linger.
    cm->Target.clear();
    // The refill's first wait of 1 s outlasts the flight, which hides the item at 0.43 s. A wait
    // shorter than that would put the glass back up in mid-air.
    if (glass) start_script(ResetGlasses(item->handle(), {}));
}

void PlaceHolderManager::AnimateOrder(SceneObject& go, const std::string& target_name) {
    const std::string target = target_name;  // may be the customer manager's Target, cleared below
    SceneObject& slot = find(target);
    if (SceneObject* parent = go.parent())
        if (Sprite* s = parent->sprite()) s->enabled = true;
    // The flight is in world space: by the curve point, onto the slot, and the emptied item
    // goes back to its own place on the plate (where it lands if served mid-hop: taken from the
    // air, each quick serve would raise the plate's next dish further off it).
    const Vec3 home = land(*this, go);
    tweens().move(go, find("CurvePoint").position(), 0.1).ease(Ease::Linear);
    const Vec3 to = slot.position();
    tweens().move(go, {to.x, to.y, 0}, 0.3).ease(Ease::Linear).delay(0.11);
    if (CharacterManager* cm = customers()) cm->Target.clear();
    flying_.insert(go.handle().index());
    pending_.insert(slot.handle().index());
    start_script(flight(go.handle(), slot.handle(), home));
    start_script(CallBackOrderMatch(target));
}

// Takes handles and resolves them again after each wait, since either object may be gone by then.
StepScript PlaceHolderManager::flight(ObjectHandle go, ObjectHandle slot, Vec3 home) {
    co_await wait(0.42);
    if (SceneObject* o = go.get()) o->set_local_position(home);
    co_await wait(0.01);
    if (SceneObject* o = go.get()) {
        o->set_local_scale({0, 0, 0});
        flying_.erase(go.index());
    }
    // The slot must be hidden before CallBackOrderMatch scales it up at 0.46 s; later, this would
    // wipe out the match picture's pop.
    co_await wait(0.02);
    if (SceneObject* s = slot.get()) s->set_local_scale({0, 0, 0});
}

// The name is taken by value because the script outlives the call that started it.
StepScript PlaceHolderManager::CallBackOrderMatch(std::string target) {
    co_await wait(0.46);
    SceneObject& slot = find(target);
    pending_.erase(slot.handle().index());
    tweens().scale(slot, 1, 0.1).ease(Ease::InOutBack);
    play_particles(find("p_match"));
    play_sound(find("s_match"));
    find("p_match").set_position(slot.position());
    set_sprite_asset(slot, orderMatch.path);
    // Comes last, so the slot already carries the match picture when the customer manager checks
    // the order.
    if (CharacterManager* cm = customers()) cm->CheckOrderComplete();
}

// Bin mode is a toggle that PlateBtn leaves on, so several items can be thrown away in a row. The
// button's picture is hidden while the mode is on.
void PlaceHolderManager::CheckBin() {
    binFlag = !binFlag;
    if (Sprite* s = find("BinBtn").sprite()) s->enabled = !binFlag;
}

// ---- glasses ----------------------------------------------------------------------------------

void PlaceHolderManager::RestingMachine(SceneObject& go) { refill(go, {}); }

void PlaceHolderManager::refill(SceneObject& go, const GlassPour& pour) { start_script(ResetGlasses(go.handle(), pour)); }

void PlaceHolderManager::fill_glass(int k, const GlassPour& pour) { start_script(FillGlass(k, pour)); }

StepScript PlaceHolderManager::ResetGlasses(ObjectHandle go, GlassPour pour) {
    // Kitchens without a drink machine (the donut juicer) refill their glasses themselves.
    DrinkManager* drinks = scene().find_behaviour<DrinkManager>();
    // With no machine or no glass pictures there is nothing to show, and the glass is left as it
    // is.
    if (!drinks || drinks->Glass.empty()) co_return;
    if (pour.shown_first)
        if (SceneObject* glass = go.get()) {
            // Put up empty at once: a full glass back in its place could be served again.
            glass->set_local_scale({1, 1, 1});
            set_sprite_asset(*glass, drinks->Glass[0].path);
        }
    co_await wait(1);
    SceneObject* glass = go.get();
    if (!glass) co_return;
    glass->set_local_scale({1, 1, 1});
    set_sprite_asset(*glass, drinks->Glass[0].path);
    const std::string& name = glass->name();
    // The object's name picks the tap. A glass with another name, or one whose tap is locked,
    // stays up empty.
    if (name == "Glass1") start_script(FillGlass(1, pour));
    else if (name == "Glass2") start_script(FillGlass(2, pour));
    else if (name == "Glass3") start_script(FillGlass(3, pour));
}

StepScript PlaceHolderManager::FillGlass(int k, GlassPour pour) {
    if (k > 1 && settings().get_int(lock_key("Drink", k - 1, pour.lock_suffix)) != 1) co_return;
    DrinkManager* drinks = scene_single<DrinkManager>(*this, "DrinkManager");
    if (!drinks || k > static_cast<int>(Drink.size())) co_return;
    SceneObject* machine = drinks->DrinkMachine.get();
    SceneObject* particle = machine ? machine->child(k - 1) : nullptr;
    if (particle) play_particles(*particle);
    play_sound(find("s_machine"));
    play_sound(find("s_pour"));
    if (pour.shown_first)
        if (SceneObject* glass = Drink[k - 1].get()) glass->set_local_scale({1, 1, 1});
    co_await wait(3);
    const std::size_t full = k == 3 ? pour.third_full : 1;
    SceneObject* glass = Drink[k - 1].get();
    if (glass && full < drinks->Glass.size()) set_sprite_asset(*glass, drinks->Glass[full].path);
    if ((particle = machine ? machine->child(k - 1) : nullptr)) stop_particles(*particle);
    if (glass && pour.hop) hop(*this, *glass);
    if (k == 1) play_sound(find("s_ready"));
}
