#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "../shell/shell_game.h"
#include "kitchen/DrinkManager.h"
#include "kitchen/FastFoodManager.h"
#include "kitchen/PlaceHolderManager.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"

using namespace tinsel;

namespace {
std::string name_of(const AssetRef& a) { return sprite_name_of(a.path); }
}  // namespace

// The topping buttons add a letter only when the catalogue has the new name, so every order a
// customer can draw must be something the stations make, and every burger must be buildable in
// any topping order (the customer does not mind the order; the catalogue must not either).
TEST(BurgerKitchen, EveryOrderACustomerCanDrawCanBeMadeWithTheToppingsInAnyOrder) {
    ShellGame k(real_content());
    k.game->scenes().load("Burger");
    k.frames(2);
    auto& counter = *k.game->scene().find_behaviour<PlaceHolderManager>();
    auto& station = *k.game->scene().find_behaviour<FastFoodManager>();
    auto& drinks = *k.game->scene().find_behaviour<DrinkManager>();

    std::set<std::string> catalogue;
    for (const AssetRef& a : counter.Burger) catalogue.insert(name_of(a));
    const std::string base = name_of(counter.HalfCookedBurger);
    ASSERT_TRUE(catalogue.count(base));
    for (const std::string& burger : catalogue) {
        ASSERT_EQ(burger.rfind(base, 0), 0u) << burger;
        std::string toppings = burger.substr(base.size());
        std::sort(toppings.begin(), toppings.end());
        do EXPECT_TRUE(catalogue.count(base + toppings)) << base + toppings << " (from " << burger << ")";
        while (std::next_permutation(toppings.begin(), toppings.end()));
    }

    std::set<std::string> made = catalogue;
    made.insert(name_of(counter.HalfCookedChicken));
    made.insert(name_of(counter.HalfCookedHotDog));
    for (std::size_t i = 2; i < counter.Hotdog.size(); ++i) made.insert(name_of(counter.Hotdog[i]));
    for (std::size_t i = 1; i < drinks.Glass.size(); ++i) made.insert(name_of(drinks.Glass[i]));
    for (auto& tray : station.ChipsTray) made.insert(tray->child(0)->sprite()->sprite_name());
    for (const auto* list : {&counter.OrderPLaceOne, &counter.OrderPLaceTwo, &counter.OrderPLaceThree})
        for (const AssetRef& order : *list) EXPECT_TRUE(made.count(name_of(order))) << name_of(order);
    EXPECT_EQ(k.game->log().error_count(), 0);
}
