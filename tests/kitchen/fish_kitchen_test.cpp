#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kitchen_game.h"
#include "kitchen/CharacterManager.h"
#include "kitchen/FishManager.h"
#include "kitchen/PizzaManager.h"
#include "kitchen/PlaceHolderManager.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"

using namespace tinsel;
namespace fs = std::filesystem;

namespace {

// A fish or pizza kitchen, loaded by name, with its customers kept away.
struct FishKitchen : KitchenGame {
    explicit FishKitchen(const char* scene = "FishKitchen") : KitchenGame(scene, "Kitchen/") {
        // The base constructor has already loaded the scene and run two frames, so the customer
        // script exists and its scheduled call can be cancelled. The counter then holds just what
        // a test seats.
        customers().cancel_invoke("CallCustomer");
    }
    FishManager& station() { return script<FishManager>(); }
};

}  // namespace

TEST(FishKitchen, ARawPieceTappedStaysOnItsGrillWhateverPlateIsFree) {
    FishKitchen k;
    // With the first two plates taken, the next free plate still shows the dish it served last.
    k.on_plate(1, "Fish/fhcgo", 1);
    k.on_plate(2, "Fish/stco", 1);
    // Sets the picture and leaves the scale at 0: the plate is free although it shows a finished
    // dish. A check that looked at the sprite alone would be misled.
    set_sprite_asset(k.obj("Plate3_Item"), "Kitchen/Fish/fhcgo");
    k.tap("SteakButton");
    k.run(0.3);
    // The steak has had 0.3 seconds and is still raw, so this tap must move nothing.
    k.tap("Grill1");
    k.run(0.3);
    EXPECT_EQ(k.scale("Plate3_Item"), 0);
    EXPECT_NEAR(k.scale("Grill1"), 1, 1e-6);
    k.run(3);
    EXPECT_EQ(k.sprite("Grill1"), "st");
    // The same tap as before, now on a cooked piece: it goes to plate 3, the first free one, and
    // the grill empties.
    k.tap("Grill1");
    k.run(0.3);
    EXPECT_EQ(k.sprite("Plate3_Item"), "st");
    EXPECT_NEAR(k.scale("Plate3_Item"), 1, 1e-6);
    EXPECT_EQ(k.scale("Grill1"), 0);
    EXPECT_EQ(k.game->log().error_count(), 0);
}

TEST(FishKitchen, ASoupServedFliesOutOfItsBowlAndTheEmptyBowlShowsAgain) {
    FishKitchen k;
    // Three equal orders: one serving is expected to complete slot 1.
    k.seat(1, {"Fish/soup", "Fish/soup", "Fish/soup"});
    k.tap("SoupButton");
    k.run(5.2);
    ASSERT_NEAR(k.scale("Soup1_Bowl"), 1, 1e-6);
    EXPECT_FALSE(k.obj("Soup1").sprite()->enabled);  // the soup stands in its bowl's place
    k.tap("Soup1");
    k.run(1);
    EXPECT_EQ(k.sprite("C1_Order1"), "order_complete");
    EXPECT_EQ(k.scale("Soup1_Bowl"), 0);
    EXPECT_TRUE(k.obj("Soup1").sprite()->enabled);
    // The next soup goes into the first empty bowl again.
    k.tap("SoupButton");
    k.run(5.2);
    EXPECT_NEAR(k.scale("Soup1_Bowl"), 1, 1e-6);
    // Bowl 2 staying empty shows that the served bowl was reused, not passed over.
    EXPECT_EQ(k.scale("Soup2_Bowl"), 0);
}

TEST(PizzaKitchen, LockedSoupBowlsAndGlassesStayEmptyUntilBought) {
    FishKitchen k("PizzaKitchen");
    k.tap("SoupButton");
    k.run(5.2);
    k.tap("SoupButton");  // bowl 1 is full and bowl 2 locked: nothing cooks
    k.run(0.5);
    EXPECT_EQ(k.scale("fries_canvas"), 0);
    // Together with the half second above this exceeds the 5.2 seconds allowed for the first soup,
    // so a soup wrongly started would be in bowl 2 by now.
    k.run(5);
    EXPECT_EQ(k.scale("Soup2_Bowl"), 0);
    // The machine's refill of a locked tap pours nothing.
    k.station().RestingMachine(k.obj("Glass3"));
    k.run(5);
    // Glass 1 is the comparison: it filled in the same time, so glass 3 is empty because of its
    // lock and not for lack of time.
    EXPECT_EQ(k.sprite("Glass1"), "fill-glass");
    EXPECT_NE(k.sprite("Glass3"), "fill-glass");
    EXPECT_FALSE(k.obj("Pour3").particles()->is_playing());
    // Opened, the same refill pours it.
    k.game->settings().set_int("Drink3Lock-fish", 1);
    // The scene is not reloaded after the 1 is stored, so the refill has to read the lock setting
    // afresh.
    k.station().RestingMachine(k.obj("Glass3"));
    k.run(4.1);
    EXPECT_EQ(k.sprite("Glass3"), "fill-glass");
    EXPECT_EQ(k.game->log().error_count(), 0);
}

TEST(PizzaAndFishKitchens, APadlockBoughtInThePizzaKitchenIsOpenInTheFishKitchenNextRun) {
    expect_kept_next_run("pizza_padlock", "tests/play/kitchen_pizza_padlock.play", "tests/fixtures/kitchen/pizza_bought_next_run.play");
}

TEST(FishKitchenBadInput, AKitchenWithoutItsObjectsReportsThemAndGoesOn) {
    ShellGame g(fs::path(TINSEL_SOURCE_DIR) / "tests/fixtures/kitchen");
    g.game->scenes().load("Broken_Pizza");
    g.frames(2);
    auto* pizza = g.game->scene().find_behaviour<PizzaManager>();
    ASSERT_NE(pizza, nullptr);
    // Handlers are called by name instead of by tapping, so the buttons need not exist in the
    // scene.
    for (const char* h : {"FishBtn", "SteakBtn", "ChilliBtn", "SpinigBtn", "OnionBtn", "SoupBtn", "BakedItem"})
        pizza->call_handler(h);
    pizza->RestingMachine(*g.game->scene().find("Main Camera"));
    g.run(8);  // cooks, soup, pours and calls, all with nothing to act on
    // The number of messages is left open; getting this far shows that no absent object ended the
    // run.
    EXPECT_GT(g.game->log().error_count(), 0);
}

TEST(FishKitchenLevels, ALevelWonOnTheFishBoardStaysWonAndOpensTheNextOneNextRun) {
    expect_kept_next_run("fish_level", "tests/play/kitchen_fish_win.play", "tests/fixtures/kitchen/fish_won_next_run.play");
}
