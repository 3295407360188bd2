#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "kitchen_game.h"
#include "kitchen/CharacterManager.h"
#include "kitchen/DrinkManager.h"
#include "kitchen/FastFoodManager.h"
#include "kitchen/PlaceHolderManager.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"

using namespace tinsel;

namespace {
std::string name_of(const AssetRef& a) { return sprite_name_of(a.path); }

// The real burger kitchen.
struct Burger : KitchenGame {
    Burger() : KitchenGame("Burger", "Kitchen/Burger/") {}
};
}  // namespace

// A child serves a burger and at once presses a topping, or a sauce after a hot dog: the item
// on its way to the customer is not changed, and does not pop back onto its plate.
TEST(BurgerKitchen, AToppingOrSaucePressedWhileAnItemFliesLeavesItGone) {
    Burger k;
    k.seat(1, {"bb", "ht-meat", "chips"});
    k.on_plate(1, "bb");
    k.on_plate(2, "ht-meat");
    k.tap("Plate1");
    k.run(0.3);
    k.tap("TomatoButton");
    k.tap("Plate2");
    k.run(0.3);
    k.tap("MustardButton");
    k.run(1);
    EXPECT_EQ(k.obj("Plate1_Item").local_scale().x, 0);
    EXPECT_EQ(k.obj("Plate2_Item").local_scale().x, 0);
    EXPECT_EQ(k.sprite("C1_Order1"), "order_complete");
    EXPECT_EQ(k.sprite("C1_Order2"), "order_complete");
    EXPECT_EQ(k.sprite("C1_Order3"), "chips");
    EXPECT_EQ(k.game->log().error_count(), 0);
}

// The topping buttons add a letter only when the catalogue has the new name, so every order a
// customer can draw must be something the stations make, and every burger must be buildable in
// any topping order (the customer does not mind the order; the catalogue must not either).
TEST(BurgerKitchen, EveryOrderACustomerCanDrawCanBeMadeWithTheToppingsInAnyOrder) {
    Burger k;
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

// A scene that leaves out a station's pictures is reported once per list and the station does
// nothing; the rest of the kitchen goes on.
TEST(BurgerKitchen, AStationWithoutItsPicturesSaysSoOnceAndDoesNothing) {
    Burger k;
    auto& counter = *k.game->scene().find_behaviour<PlaceHolderManager>();
    counter.Chicken.clear();
    counter.Hotdog.resize(2);
    for (const char* button : {"ChickenButton", "ChickenButton", "SausageButton", "MustardButton"}) {
        k.tap(button);
        k.frames(1);
    }
    EXPECT_EQ(k.game->log().error_count(), 2);
    EXPECT_EQ(k.obj("Grill1").local_scale().x, 0);
    k.tap("PattyButton");
    k.run(0.3);
    EXPECT_EQ(k.sprite("Grill1"), "meat-raw");
}
