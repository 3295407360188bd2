#include "kitchen/BurgerLockManager.h"

#include <charconv>

#include "kitchen/FishManager.h"
#include "kitchen/GetName.h"
#include "kitchen/kitchen_ops.h"
#include "kitchen/padlocks.h"
#include "platform/input/locked.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/sprite_assets.h"
#include "platform/scene/tweens.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"

using namespace tinsel;

TINSEL_BEHAVIOUR(BurgerLockManager, t) {
    t.handler("OpenPopUp", &BurgerLockManager::OpenPopUp);
    t.handler("BuyItems", &BurgerLockManager::BuyItems);
    t.handler("cross", &BurgerLockManager::cross);
    t.needs({"Lock", "TextCoin"});
}

namespace {
constexpr const char* price_suffix = "_Price";  // the tag a padlock grows when it is too dear
constexpr double tag_y = 1.05, tag_size = 1.25;  // over the padlock, its point on the shackle
constexpr double tag_shown = 1.8;                // seconds
constexpr double digit_step = 0.27, digits_room = 0.94, digits_x = 0.23, digits_y = 0.04;
}  // namespace

void BurgerLockManager::start() {
    CheckLocks();
    hide_open_padlocks();
}

void BurgerLockManager::CheckLocks() {
    open_stations(false);
    hide_open_padlocks();
}

void BurgerLockManager::hide_open_padlocks() {
    for (auto& padlock : find("Lock").children())
        if (settings().get_int(padlock->name()) == 1) padlock->set_local_scale({0, 0, 0});
}

void BurgerLockManager::open_stations(bool from_buy) {
    const std::string& scene = scenes().current_name();
    const KitchenPadlocks* padlocks = padlocks_of(scene);
    if (!padlocks) return;
    for (int n = 3; n <= 6; ++n) {
        const std::string plate = "Plate" + std::to_string(n);
        if (!sells(*padlocks, plate)) continue;
        const std::string key = padlock_key(*padlocks, plate);
        if (settings().get_int(key) != 1) continue;
        if (SceneObject* padlock = find("Lock").child_named(key)) padlock->set_local_scale({0, 0, 0});
        const double size = scene == "FishKitchen" && n <= 4 ? 0.9 : 0.8;
        find(plate).set_local_scale({size, size, size});
    }
    // The pizza kitchen pours its taps at its own start, so here only once bought.
    if (scene == "FishKitchen" || (scene == "PizzaKitchen" && from_buy)) pour_bought_glasses(*padlocks);
}

void BurgerLockManager::pour_bought_glasses(const KitchenPadlocks& padlocks) {
    // The fish and pizza kitchens' drink taps pour through their own machine into the tap's
    // own glass ("Glass2"), at the start and as soon as it is bought.
    FishManager* machine = scene_single<FishManager>(*this, "FishManager");
    for (int n = 2; n <= 3; ++n) {
        const std::string key = padlock_key(padlocks, "Drink" + std::to_string(n));
        if (settings().get_int(key) != 1) continue;
        if (SceneObject* padlock = find("Lock").child_named(key)) padlock->set_local_scale({0, 0, 0});
        SceneObject& glass = find("Glass" + std::to_string(n));
        if (item_name(glass) == "fill-glass") continue;  // bought before: a full glass stays full
        glass.set_local_scale({1, 1, 1});
        if (machine) machine->RestingMachine(glass);
    }
}

std::optional<int> BurgerLockManager::price_of(const std::string& name) {
    SceneObject* padlock = find("Lock").child_named(name);
    SceneObject* pop_up = padlock ? padlock->child(0) : nullptr;
    if (!pop_up) {
        log().error_once("locks|" + name, "padlock \"" + name + "\" is not under \"Lock\" or has no pop-up");
        return std::nullopt;
    }
    const std::string& text = pop_up->name();
    int price = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), price);
    if (ec != std::errc() || end != text.data() + text.size() || price < 0) {
        log().error_once("locks|price|" + name, "padlock \"" + name + "\": pop-up name \"" + text + "\" is not a price");
        return std::nullopt;
    }
    return price;
}

void BurgerLockManager::close_pop_ups(const std::string& except) {
    for (auto& padlock : find("Lock").children())
        if (padlock->name() != except)
            if (SceneObject* pop_up = padlock->child(0)) pop_up->set_local_scale({0, 0, 0});
}

void BurgerLockManager::OpenPopUp() {
    const std::string name = GetName::ObjName;
    close_pop_ups(name);
    const auto price = price_of(name);
    if (!price || settings().get_int(name) == 1) return;
    if (settings().get_int("coin") < *price) {
        // Too few coins: nothing opens, but the padlock says no as every locked thing does and
        // shows what the child is saving for.
        SceneObject* padlock = find("Lock").child_named(name);
        answer_locked(scene(), *padlock);
        show_price(*padlock, *price);
        return;
    }
    hide_prices();
    SceneObject* pop_up = find("Lock").child_named(name)->child(0);
    const double width = name == "Drink2Lock" || name == "Drink3Lock" ? 1 : 2;
    pop_up->set_local_scale({width, 2, 1});
    // The buy button fires once per offer.
    for (auto& child : pop_up->children())
        if (Button* b = child->button()) b->enabled = true;
}

void BurgerLockManager::BuyItems() {
    // The padlock whose pop-up is open is the one on offer. The recorded name may be another
    // padlock's, pressed since and let go outside it.
    std::string name;
    for (auto& padlock : find("Lock").children())
        if (SceneObject* pop_up = padlock->child(0); pop_up && pop_up->local_scale().x > 0) name = padlock->name();
    if (name.empty()) return;
    const auto price = price_of(name);
    if (!price || settings().get_int(name) == 1) return;
    // The pop-up only opens with coins enough, but the stored balance (which another window
    // may have spent) decides, in one transaction, so it can never go below zero.
    SceneObject* padlock = find("Lock").child_named(name);
    const bool bought = settings().buy("coin", *price, name);
    if (SceneObject* pop_up = padlock->child(0)) pop_up->set_local_scale({0, 0, 0});
    set_text(*this, find("TextCoin"), std::to_string(settings().get_int("coin")));
    // Refused: the stored coins fell short, or another window bought it first (then it is open).
    if (!bought && settings().get_int(name) != 1) return;
    padlock->set_local_scale({0, 0, 0});
    open_stations(true);
}

void BurgerLockManager::cross() { close_pop_ups(); }

void BurgerLockManager::show_price(SceneObject& padlock, int price) {
    hide_prices(padlock.name());
    const std::string tag_name = padlock.name() + price_suffix;
    SceneObject* tag = padlock.child_named(tag_name);
    if (!tag) {
        // Built once from digit pictures, so any price the scene gives reads right. No hit box:
        // the padlock under it stays the thing to press.
        tag = &scene().create(tag_name, &padlock);
        tag->set_local_position({0, tag_y, 0});
        const int order = padlock.sprite() ? padlock.sprite()->order + 6 : 86;
        set_sprite_asset(*tag, "Kitchen/PriceTag");
        tag->sprite()->order = order;
        const std::string digits = std::to_string(price);
        const double n = static_cast<double>(digits.size());
        const double size = std::min(1.0, digits_room / (n * digit_step));
        for (std::size_t i = 0; i < digits.size(); ++i) {
            SceneObject& d = scene().create(tag_name + "_" + std::to_string(i + 1), tag);
            set_sprite_asset(d, std::string("Kitchen/Digit_") + digits[i]);
            d.sprite()->order = order + 1;
            d.set_local_position({digits_x + (static_cast<double>(i) - (n - 1) / 2) * digit_step * size, digits_y, 0});
            d.set_local_scale({size, size, size});
        }
    }
    tweens().kill(*tag);
    tag->set_local_scale({0, 0, 0});
    tweens().scale(*tag, tag_size, 0.2).ease(Ease::OutBack);
    tweens().scale(*tag, 0, 0.15).delay(tag_shown);
}

void BurgerLockManager::hide_prices(const std::string& except) {
    for (auto& padlock : find("Lock").children()) {
        if (padlock->name() == except) continue;
        if (SceneObject* tag = padlock->child_named(padlock->name() + price_suffix)) {
            tweens().kill(*tag);
            tag->set_local_scale({0, 0, 0});
        }
    }
}
