/*
 * Plays the donut kitchen in simulated time and checks its rules from frying to payment: plates
 * filled, slots matched, hearts and coins counted, patience run down and the level ended. Kitchen
 * opens the real scene, and QuietKitchen also stops the scheduled customer calls so that a test
 * decides who comes and when. Taps start timed animations, so tests tap, run some seconds and only
 * then read sprites, scales and counters; a scale of 0 means hidden. Earnings wait in the
 * CounterCoin fields until the coin is collected, then reach both the stored "coin" setting and
 * TargetMoney.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "kitchen_game.h"
#include "kitchen/BurgerLockManager.h"
#include "kitchen/CharacterManager.h"
#include "kitchen/CoinManager.h"
#include "kitchen/DonutManager.h"
#include "kitchen/GetClickedItem.h"
#include "kitchen/GetName.h"
#include "kitchen/PlaceHolderManager.h"
#include "kitchen/kitchen_ops.h"
#include "platform/driver/check.h"
#include "platform/scene/scene.h"
#include "platform/scene/sprite_assets.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "shell/Christmas_GameManager.h"
#include "shell/Helper.h"

using namespace tinsel;

// Letters are compared with their counts: "bmkk" and "bmkt" are equally long and every letter of
// the first occurs in the second, yet they differ. Two empty names do not match either, so an
// empty plate cannot serve an empty slot.
TEST(KitchenNames, AnItemMatchesASlotWithTheSameLettersInAnyOrder) {
    struct Case { const char* item; const char* slot; bool match; };
    const Case cases[] = {
        {"bm", "bm", true},        {"bmktc", "bmkct", true}, {"bmpct", "bmptc", true},
        {"bmk", "bmp", false},     {"bmk", "bmkt", false},   {"bmkk", "bmkt", false},
        {"fill-glass", "fill-glass", true}, {"bm", "order_complete", false}, {"", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(same_item(c.item, c.slot), c.match) << c.item << " / " << c.slot;
}

namespace {

// The real donut kitchen.
struct Kitchen : KitchenGame {
    Kitchen() : KitchenGame("DonutKitchen", "Kitchen/Donut/") {}
};

}  // namespace

TEST(DonutKitchen, WithEveryFryerBusyTheDonutButtonDoesNothing) {
    Kitchen k;
    for (int i = 0; i < 4; ++i) {
        k.tap("DonutButton");
        k.frames(1);
    }
    for (int i = 1; i <= 4; ++i) EXPECT_GT(k.obj("Grill" + std::to_string(i)).local_scale().x, 0) << i;
    k.tap("DonutButton");
    // Long enough for all four donuts to finish. They then wait in their fryers until tapped,
    // which is why all six plates are still empty.
    k.run(3.2);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(k.sprite("Grill" + std::to_string(i)), "Fried") << i;
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(k.obj("Plate" + std::to_string(i) + "_Item").local_scale().x, 0) << i;
    EXPECT_EQ(k.game->log().error_count(), 0);
}

// A plate has to count as taken from the moment a donut heads for it, not when its pop ends.
// Otherwise the second tap would choose Plate1 again and Plate2 would stay empty.
TEST(DonutKitchen, TwoFryersTappedQuicklyFillTwoPlates) {
    Kitchen k;
    k.tap("DonutButton");
    k.tap("DonutButton");
    k.run(3.2);
    k.tap("Grill1");
    k.tap("Grill2");  // the first donut is still popping onto its plate
    k.run(0.3);
    EXPECT_NEAR(k.obj("Plate1_Item").local_scale().x, 1.5, 1e-6);
    EXPECT_NEAR(k.obj("Plate2_Item").local_scale().x, 1.5, 1e-6);
    EXPECT_EQ(k.sprite("Plate2_Item"), "bm");
}

// The sprite name records what is on the donut, one letter per step: "bm" becomes "bmk" with
// chocolate, "bmkc" with coconut and "bmkct" with sprinkles. The second coconut tap finds its
// letter already there and adds nothing.
TEST(DonutKitchen, ToppingsGoOnceEachAfterOneIcing) {
    Kitchen k;
    k.on_plate(1, "bm");
    k.tap("ChocolateButton");
    k.run(0.3);
    k.tap("PinkButton");  // no plain donut left: nothing
    k.run(0.3);
    EXPECT_EQ(k.sprite("Plate1_Item"), "bmk");
    k.tap("CoconutButton");
    k.run(0.3);
    k.tap("CoconutButton");
    k.run(0.3);
    k.tap("SprinkleButton");
    k.run(0.3);
    EXPECT_EQ(k.sprite("Plate1_Item"), "bmkct");
    EXPECT_NEAR(k.obj("Plate1_Item").local_scale().x, 1.5, 1e-6);
}

TEST(DonutKitchen, OfTwoCustomersWantingTheSameItemTheLessPatientOneGetsIt) {
    Kitchen k;
    // The last argument is the patience left, so customer 2 at 0.3 goes before customer 1 at 0.8,
    // although customer 1 has the lower number and wants the item in its first slot.
    k.seat(1, {"bmk", "bm", "bmp"}, 0.8);
    k.seat(2, {"bmp", "bmk", "bm"}, 0.3);
    k.on_plate(1, "bmk");
    k.tap("Plate1");
    k.run(1);
    EXPECT_EQ(k.sprite("C2_Order2"), "order_complete");
    EXPECT_EQ(k.sprite("C1_Order1"), "bmk");
    EXPECT_EQ(k.obj("Plate1_Item").local_scale().x, 0);
    EXPECT_TRUE(k.customers().Target.empty());
}

TEST(DonutKitchen, AnItemNobodyOrderedStaysAndADoubleTapServesOnce) {
    Kitchen k;
    k.seat(1, {"bmk", "bm", "bmp"}, 0.8);
    k.seat(2, {"bmk", "bm", "bmp"}, 0.5);
    // No slot has exactly these letters. "bmp" is contained in "bmpct", but a partial match must
    // not serve.
    k.on_plate(1, "bmpct");
    k.tap("Plate1");
    k.run(0.6);
    EXPECT_NEAR(k.obj("Plate1_Item").local_scale().x, 1.5, 1e-6);
    // The same donut tapped again while it flies must not feed the second customer too.
    k.on_plate(2, "bmk");
    k.tap("Plate2");
    k.tap("Plate2");
    k.run(1);
    EXPECT_EQ(k.sprite("C2_Order1"), "order_complete");
    EXPECT_EQ(k.sprite("C1_Order1"), "bmk");
}

TEST(DonutKitchen, AFullyServedCustomerPaysOnceAndItsSlotsAreNotServedAgain) {
    Kitchen k;
    k.seat(1, {"bm", "bmk", "bmp"}, 0.8);
    const char* items[] = {"bm", "bmk", "bmp"};
    // Plate 1 can be filled again on each pass because a serve empties it. The one-second run lets
    // the dish land before the next one is placed.
    for (const char* item : items) {
        k.on_plate(1, item);
        k.tap("Plate1");
        k.run(1);
    }
    EXPECT_EQ(k.customers().TargetHeart, 1);
    EXPECT_EQ(k.obj("TargetCoin").label()->text, "1/2");
    // A child reads hearts, not "1/2": one of the two drawn filled, the fraction not drawn.
    EXPECT_FALSE(k.obj("TargetCoin").label()->enabled);
    EXPECT_EQ(k.obj("TargetCoin/HeartPip1").image()->asset, "Kitchen/HeartPip_Full");
    EXPECT_EQ(k.obj("TargetCoin/HeartPip2").image()->asset, "Kitchen/HeartPip_Empty");
    // Only active children are counted, so the row has to show as many hearts as the level asks
    // for, here two.
    int shown = 0;
    for (auto& pip : k.obj("TargetCoin").children()) shown += pip->active_self() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    // The reward is only known to lie from 50 to 99, so it is read once and the later checks
    // compare against that exact amount.
    const int reward = k.counter().CounterCoin1;
    EXPECT_GE(reward, 50);
    EXPECT_LT(reward, 100);
    EXPECT_NEAR(k.obj("Character1-coin").local_scale().x, 0.3, 1e-9);
    // Another donut for the customer walking away finds no slot.
    k.on_plate(2, "bm");
    k.tap("Plate2");
    k.run(1);
    EXPECT_NEAR(k.obj("Plate2_Item").local_scale().x, 1.5, 1e-6);
    EXPECT_EQ(k.customers().TargetHeart, 1);
    // A serve to someone else while it walks away does not pay it a second time.
    k.seat(2, {"bm", "bmk", "bmp"}, 0.5);
    // Serving customer 2 makes the kitchen look at finished orders again while customer 1 still
    // shows three completed slots. The heart count and the coin have to stay as they were.
    k.tap("Plate2");
    k.run(1);
    EXPECT_EQ(k.sprite("C2_Order1"), "order_complete");
    EXPECT_EQ(k.customers().TargetHeart, 1);
    EXPECT_EQ(k.counter().CounterCoin1, reward);
    // The coin pays once, however often it is tapped.
    k.tap("Character1-coin");
    k.tap("Character1-coin");
    k.run(1);
    EXPECT_EQ(k.game->settings().get_int("coin"), reward);
    EXPECT_EQ(Christmas_GameManager::Instance().TargetMoney, reward);
    EXPECT_EQ(k.counter().CounterCoin1, 0);
    EXPECT_EQ(k.game->log().error_count(), 0);
}

TEST(KitchenHelper, DelayedOperationsDieWithTheirSceneAndNeverRestartASound) {
    Kitchen k;
    Helper* h = Helper::Instance();
    ASSERT_NE(h, nullptr);
    Sound& s = *k.obj("s_machine").sound();
    s.play();
    k.frames(6);
    const double at = s.position;
    h->PlaySound("s_machine", 0);
    k.frames(1);
    // A restart would put the position back near zero, below the value taken after six frames of
    // playing.
    EXPECT_GT(s.position, at);  // still the same play, not restarted
    h->IndicationOn("layer");
    h->IndicationOff("layer");
    EXPECT_EQ(k.obj("layer").local_scale().x, 0);
    h->SetAlphaColor("Background", 0, 1);
    // The tint is changed after the call and still ends fully white, so the operation writes all
    // four channels when it comes due, not at the time of the call.
    k.obj("Background").sprite()->tint = {1, 0, 0, 0.5};
    k.frames(1);
    EXPECT_EQ(k.obj("Background").sprite()->tint, (Color{1, 1, 1, 1}));
    // Both operations are still pending when the scene is loaded again. The later 1.5 s run gives
    // them time to fire, and if they had survived they would change the new Counter's alpha or
    // scale.
    h->SetAlphaColor("Counter", 1, 0.2);
    h->SetScale("Counter", 0, 0, 0.1, 1);
    k.game->scenes().load("DonutKitchen");
    k.frames(2);
    // The reloaded scene has a Helper of its own, so a pointer kept from before the load no longer
    // names the current one.
    EXPECT_NE(Helper::Instance(), h);
    k.run(1.5);
    EXPECT_EQ(k.obj("Counter").sprite()->tint.a, 1);  // the fresh scene's own values
    EXPECT_EQ(k.obj("Counter").local_scale().x, 1);
}

TEST(KitchenBadInput, CheckNamesEveryObjectTheKitchenScriptsAddress) {
    std::ostringstream out;
    // The fixture lacks these objects, so the check has to find problems, and each message must
    // name both the script and the object it asks for.
    EXPECT_GT(run_check(std::filesystem::path(TINSEL_SOURCE_DIR) / "tests/fixtures/kitchen", out), 0);
    const std::string report = out.str();
    for (const char* missing : {"CharacterManager addresses object \"heart\"", "PlaceHolderManager addresses object \"CurvePoint\"",
                                "DonutManager addresses object \"JuicerMachine\"", "CoinManager addresses object \"coinPos\"",
                                "BurgerLockManager addresses object \"Lock\""})
        EXPECT_NE(report.find(missing), std::string::npos) << missing;
}

TEST(KitchenBadInput, AKitchenWithoutItsObjectsReportsThemAndGoesOn) {
    ShellGame g(std::filesystem::path(TINSEL_SOURCE_DIR) / "tests/fixtures/kitchen");
    g.game->scenes().load("Broken_Kitchen");
    g.run(30);  // calls, juicer runs and the level end, all with nothing to act on
    EXPECT_GT(g.game->log().error_count(), 0);
    // The calls below pick behaviours by index, so the order matters: 0 donuts, 1 plates, 2
    // padlocks, 3 coins.
    Behaviour* kitchen[] = {g.game->scene().find_behaviour<DonutManager>(), g.game->scene().find_behaviour<PlaceHolderManager>(),
                            g.game->scene().find_behaviour<BurgerLockManager>(), g.game->scene().find_behaviour<CoinManager>()};
    // ASSERT ends the test here if a behaviour is absent, before the handler calls dereference it.
    for (Behaviour* b : kitchen) ASSERT_NE(b, nullptr);
    for (const char* h : {"DonutBtn", "ChocolateBtn", "TopingBtn"}) kitchen[0]->call_handler(h);
    GetClickedItem::ClickedItem = {};
    kitchen[1]->call_handler("PlateBtn");
    kitchen[1]->call_handler("HalfCookedItem");
    // Buying with too few coins, or where the scene gives no price, never takes coins.
    g.game->settings().set_int("coin", 5);
    GetName::ObjName = "Drink2Lock-donut";
    kitchen[2]->call_handler("OpenPopUp");
    kitchen[2]->call_handler("BuyItems");
    kitchen[3]->call_handler("GoCoin2");
    g.run(2);
    EXPECT_EQ(g.game->settings().get_int("coin"), 5);
}

namespace {

// The kitchen with its calls stopped, so a test sends customers itself.
struct QuietKitchen : Kitchen {
    QuietKitchen() {
        customers().cancel_invoke("CallCustomer");
        // The timings in the tests below are counted from this value. Patience lasts 30 s once the
        // three-second walk in is over, its first colour change comes after 15 s, and the end
        // panel follows the last call by 30 / 3 = 10 s.
        counter().barTime = 30;
    }
    double x(int n) { return obj("Character" + std::to_string(n)).local_position().x; }
    // Changes only the picture, which is what marks a slot as served. No order check runs, so a
    // test that wants the customer to leave at once calls CheckOrderComplete itself.
    void serve_slot(int n, int s) { set_sprite_asset(obj("C" + std::to_string(n) + "_Order" + std::to_string(s)), "Kitchen/order_complete"); }
};

}  // namespace

TEST(DonutCustomers, ACallFindingNobodyFreeSendsNobodyAndIsNotCounted) {
    QuietKitchen k;
    k.customers().CallCustomer();
    k.run(1);
    k.customers().CallCustomer();
    k.run(6);
    EXPECT_NEAR(k.x(1), 1.6, 1e-9);
    EXPECT_NEAR(k.x(2), -3.2, 1e-9);
    // Customer 3 is due but is held on screen: the call falls back to customer 1, who is busy.
    k.obj("Character3").set_local_position({6.12, 0.85, 0});
    k.customers().CallCustomer();
    k.frames(1);
    // Both stay at 2, the number of calls that sent someone. A failed call therefore uses up none
    // of the level's customers and does not skip customer 3's turn.
    EXPECT_EQ(k.customers().countCustomer, 2);
    EXPECT_EQ(k.customers().characterSeq, 2);
}

TEST(DonutCustomers, PatienceTurnsYellowThenRedAndTheFaceCrossWhileWaiting) {
    QuietKitchen k;
    k.customers().CallCustomer();
    // The bar starts at 3 s, so it is still nearly full here. At 28.1 s it has run for 25.1 s and
    // stands near 4.9 / 30 = 0.16, under the 0.2 checked below; it is empty at 33 s.
    k.run(3.1);
    EXPECT_NEAR(k.obj("C1_Patience").sprite()->tint.g, 1, 1e-9);
    EXPECT_EQ(k.sprite("C1_Face"), "C1_1");
    k.run(15);  // barTime / 2 after the bar starts
    EXPECT_NEAR(k.obj("C1_Patience").sprite()->tint.r, 225 / 255.0, 1e-9);
    k.run(10);
    EXPECT_NEAR(k.obj("C1_Patience").sprite()->tint.r, 222 / 255.0, 1e-9);
    EXPECT_EQ(k.sprite("C1_Face"), "C1_5");
    EXPECT_LT(k.obj("C1_Patience").local_scale().y, 0.2);
    k.run(6);
    EXPECT_LT(k.x(1), 1.6);  // out of patience: walking away
    k.run(6);
    EXPECT_NEAR(k.x(1), -15, 1e-9);
    EXPECT_EQ(k.obj("C1_Order").local_scale().x, 0);
    EXPECT_EQ(k.obj("Character1-coin").local_scale().x, 0);
}

TEST(DonutCustomers, TwoServedSlotsOnATiredCustomerLeaveASmallCoinAndOneCarriesOver) {
    QuietKitchen k;
    k.customers().CallCustomer();
    k.run(1);
    k.customers().CallCustomer();
    k.run(5);
    k.serve_slot(1, 1);
    k.serve_slot(1, 2);
    k.serve_slot(2, 3);
    // The customers were called at 0 s and 1 s, so their patience ends at 33 s and 34 s. This run
    // reaches 37 s, past both.
    k.run(31);  // both run out of patience
    EXPECT_NEAR(k.obj("Character1-coin").local_scale().x, 0.3, 1e-9);
    EXPECT_GE(k.counter().CounterCoin1, 10);
    EXPECT_LT(k.counter().CounterCoin1, 20);
    EXPECT_EQ(k.obj("Character2-coin").local_scale().x, 0);
    EXPECT_EQ(k.customers().orderCompleted, 1);  // customer 2's one slot waits for the next
    EXPECT_EQ(k.customers().TargetHeart, 0);
}

TEST(DonutCustomers, ACustomerCalledAgainIsNotSentAwayByItsLastVisit) {
    QuietKitchen k;
    k.customers().CallCustomer();
    k.run(6);
    for (int s = 1; s <= 3; ++s) k.serve_slot(1, s);
    // Needed because serve_slot only changes pictures. This is the step that notices the full
    // order, pays the heart and sends the customer off.
    k.customers().CheckOrderComplete();
    k.run(6);
    ASSERT_NEAR(k.x(1), -15, 1e-9);
    // Called again (the sequence comes round to it) while its first visit still waits.
    k.customers().characterSeq = 0;
    // This call comes 12 s after the first. The first visit's patience would end at 33 s and the
    // new one's at 45 s, so the check at 37 s falls between them: a customer gone by then was sent
    // away by the old timer.
    k.customers().CallCustomer();
    k.run(25);  // the first visit's patience ends in here
    EXPECT_NEAR(k.x(1), 1.6, 1e-9);
    EXPECT_NEAR(k.obj("C1_Order").local_scale().x, 0.6, 1e-9);
    EXPECT_EQ(k.obj("C1_Body").sprite()->order, 12);  // back at its scene order
    EXPECT_EQ(k.customers().TargetHeart, 1);
}

// At forty a customer, 200 is the target for five customers, and reaching it exactly is enough to
// win.
TEST(DonutLevelEnd, EarningsOfFortyPerCustomerWinAndOneLessLoses) {
    struct Case { int money; const char* shown; const char* hidden; };
    for (const Case& c : {Case{200, "LevelComplete", "LevelFailed"}, Case{199, "LevelFailed", "LevelComplete"}}) {
        QuietKitchen k;
        // With the count already this high, the next CallCustomer ends the level instead of
        // sending anyone, so customer 1 is still at -15 at the end.
        k.customers().countCustomer = 6;
        Christmas_GameManager::Instance().TargetMoney = c.money;
        k.customers().CallCustomer();
        k.run(9.9);
        EXPECT_EQ(k.obj(c.shown).local_scale().x, 0);
        k.run(0.2);
        EXPECT_NEAR(k.obj(c.shown).local_scale().x, 1.1, 1e-9) << c.money;
        EXPECT_EQ(k.obj(c.hidden).local_scale().x, 0) << c.money;
        EXPECT_EQ(k.obj("bg").local_scale().x, 0);
        const char* label = c.money >= 200 ? "CoinEarnedComplete" : "CoinEarnedFailed";
        EXPECT_EQ(k.obj(label).label()->text, "Earn " + std::to_string(c.money));
        // No more customers come.
        k.run(60);
        EXPECT_NEAR(k.x(1), -15, 1e-9);
    }
}

TEST(DonutLevelEnd, CoinsLeftOnTheCounterArePaidBeforeThePanelAndCount) {
    QuietKitchen k;
    k.customers().countCustomer = 6;
    Christmas_GameManager::Instance().TargetMoney = 150;
    k.counter().CounterCoin2 = 60;
    k.counter().CounterCoin3 = 30;
    // The amount and the visible coin are separate state, so both are set by hand: CounterCoin2
    // holds the worth, and the scale makes the coin show.
    k.obj("Character2-coin").set_local_scale({0.3, 0.3, 0.3});
    k.obj("Character3-coin").set_local_scale({0.3, 0.3, 0.3});
    k.customers().CallCustomer();
    // The level ends 10 s after the call. The tap takes two frames, so after the next 0.2 s the
    // time is about 10.03 s: the end has come and the coins are in flight, but the panel is not up
    // yet.
    k.run(9.8);
    k.tap("Character3-coin");  // already on its way when the level ends: paid once
    k.run(0.2);
    // The coins fly home first, then the panel comes over a bare counter.
    EXPECT_EQ(k.obj("LevelComplete").local_scale().x, 0);
    EXPECT_NE(k.obj("Coin2_Image").position().x, k.obj("Character2-coin").position().x);
    k.run(0.6);
    EXPECT_NEAR(k.obj("LevelComplete").local_scale().x, 1.1, 1e-9) << "150 + 60 + 30 wins";
    EXPECT_EQ(k.obj("CoinEarnedComplete").label()->text, "Earn 240");
    // Only the 60 and 30 collected here reach the stored coins. The 150 was written straight to
    // TargetMoney, so it counts towards the win and the label alone.
    EXPECT_EQ(k.game->settings().get_int("coin"), 90);
    EXPECT_EQ(k.obj("TextCoin").label()->text, "90");
    for (const char* coin : {"Character2-coin", "Character3-coin"}) EXPECT_EQ(k.obj(coin).local_scale().x, 0) << coin;
    EXPECT_EQ(k.game->log().error_count(), 0);
}

TEST(DonutCoins, ACoinWorthNothingFliesAndPaysNothing) {
    QuietKitchen k;
    k.game->settings().set_int("coin", 7);
    k.obj("Character3-coin").set_local_scale({0.3, 0.3, 0.3});
    k.tap("Character3-coin");
    // Caught in mid-flight, with the image away from its coin. By 0.8 s it has to be back at its
    // start, ready for the next payment.
    k.run(0.3);
    EXPECT_NE(k.obj("Coin3_Image").position().x, k.obj("Character3-coin").position().x);
    k.run(0.5);
    EXPECT_EQ(k.game->settings().get_int("coin"), 7);
    EXPECT_EQ(k.obj("TextCoin").label()->text, "7");
    EXPECT_EQ(k.obj("Character3-coin").local_scale().x, 0);
    EXPECT_NEAR(k.obj("Coin3_Image").position().x, k.obj("Character3-coin").position().x, 1e-9);
}

TEST(DonutJuicer, AJuiceThrownAwayIsPouredAgain) {
    QuietKitchen k;
    k.run(5.5);
    ASSERT_EQ(k.obj("Juice1").local_scale().x, 1);
    // Nothing has been picked up yet, so this tap has nothing to throw away. Tapping Drink1 picks
    // the juice, and the second Bin tap discards it, which has to set the machine pouring again.
    k.tap("Bin");
    k.tap("Drink1");
    k.tap("Bin");
    EXPECT_EQ(k.obj("Juice1").local_scale().x, 0);
    k.run(7.5);
    EXPECT_EQ(k.obj("Juice1").local_scale().x, 1);
    EXPECT_EQ(k.game->log().error_count(), 0);
}
