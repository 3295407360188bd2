// A customer whose last dish comes in the dying seconds of its patience, in every kitchen.
#include <gtest/gtest.h>

#include "kitchen_game.h"
#include "platform/services/settings.h"
#include "shell/Christmas_GameManager.h"

namespace {

struct KitchenCase {
    const char* scene;
    const char* art;
    const char* dish;  ///< a plate item its customers can want
};
const KitchenCase kitchens[] = {{"DonutKitchen", "Kitchen/Donut/", "bm"},
                                {"Burger", "Kitchen/Burger/", "bb"},
                                {"FishKitchen", "Kitchen/Fish/", "fh"},
                                {"PizzaKitchen", "Kitchen/Pizza/", "pz"}};

// When the last plate is tapped, in frames before the frame the patience runs out.
struct Moment {
    const char* what;
    int frames_before;
};
const Moment moments[] = {{"bar at 0.1", 180},
                          {"bar at 0.05", 90},
                          {"mark lands as the patience ends", 28},
                          {"one frame before: still flying at the end", 1}};

constexpr int bar_time = 30;
constexpr int walk_in = 3;

// A called customer standing at the counter with two slots served and the third wanting `dish`.
void call_with_one_dish_left(KitchenGame& k, const KitchenCase& kc) {
    k.customers().cancel_invoke("CallCustomer");
    k.counter().barTime = bar_time;
    Christmas_GameManager::Instance().TargetMoney = 0;
    k.customers().CallCustomer();
    tinsel::set_sprite_asset(k.obj("C1_Order1"), "Kitchen/order_complete");
    tinsel::set_sprite_asset(k.obj("C1_Order2"), "Kitchen/order_complete");
    tinsel::set_sprite_asset(k.obj("C1_Order3"), std::string(kc.art) + kc.dish);
}

// Runs `check` in each kitchen from that start; nothing may be logged as an error.
template <class Check>
void in_every_kitchen(Check check) {
    for (const KitchenCase& kc : kitchens) {
        SCOPED_TRACE(kc.scene);
        KitchenGame k(kc.scene, kc.art);
        call_with_one_dish_left(k, kc);
        check(k, kc);
        EXPECT_EQ(k.game->log().error_count(), 0);
    }
}
}  // namespace

TEST(LateServe, AFullyServedCustomerIsPaidInFullOnceHoweverLateTheLastDish) {
    for (const KitchenCase& kc : kitchens)
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(kc.scene) + ", " + m.what);
            KitchenGame k(kc.scene, kc.art);
            call_with_one_dish_left(k, kc);
            // The patience ends in frame (walk_in + bar_time) * 60 after the call; a tap
            // fires at its release, the second of its two frames.
            k.frames((walk_in + bar_time) * 60 - m.frames_before - 2);
            EXPECT_GT(k.obj("C1_Order").local_scale().x, 0.5);
            k.on_plate(1, kc.dish);
            k.tap("Plate1");
            k.run(2);
            EXPECT_EQ(k.sprite("C1_Order3"), "order_complete");
            EXPECT_EQ(k.customers().TargetHeart, 1);
            const int reward = k.counter().CounterCoin1;
            EXPECT_GE(reward, 50);
            EXPECT_LT(reward, 100);
            EXPECT_NEAR(k.obj("Character1-coin").local_scale().x, 0.3, 1e-9);
            EXPECT_EQ(k.customers().orderCompleted, 0) << "no slot counted as a tired customer's";
            k.tap("Character1-coin");
            k.run(6);
            // Paid once: the coin does not come back while the customer walks out.
            EXPECT_EQ(k.game->settings().get_int("coin"), reward);
            EXPECT_EQ(Christmas_GameManager::Instance().TargetMoney, reward);
            EXPECT_EQ(k.obj("Character1-coin").local_scale().x, 0);
            EXPECT_EQ(k.counter().CounterCoin1, 0);
            EXPECT_NEAR(k.obj("Character1").local_position().x, -15, 1e-6);
            EXPECT_EQ(k.game->log().error_count(), 0);
        }
}

TEST(LateServe, ACoinLeftOnTheCounterIsAddedToByTheSeatsNextRewardNotReplaced) {
    in_every_kitchen([](KitchenGame& k, const KitchenCase& kc) {
        // The last customer of this seat left a coin nobody tapped.
        k.counter().CounterCoin1 = 100;
        k.obj("Character1-coin").set_local_scale({0.3, 0.3, 0.3});
        k.run(walk_in + 5);
        k.on_plate(1, kc.dish);
        k.tap("Plate1");
        k.run(2);
        EXPECT_EQ(k.customers().TargetHeart, 1);
        EXPECT_GE(k.counter().CounterCoin1, 100 + 50);
        EXPECT_LT(k.counter().CounterCoin1, 100 + 100);
    });
}

TEST(LateServe, ADishTappedAsATiredCustomerTurnsAwayIsNotServed) {
    in_every_kitchen([](KitchenGame& k, const KitchenCase& kc) {
        // Released two frames after the patience ran out, while the bubble still shrinks.
        k.frames((walk_in + bar_time) * 60 + 2 - 2);
        k.on_plate(1, kc.dish);
        k.tap("Plate1");
        EXPECT_GT(k.obj("C1_Order").local_scale().x, 0) << "the bubble is still going";
        k.run(2);
        EXPECT_EQ(k.sprite("C1_Order3"), kc.dish);
        EXPECT_EQ(k.customers().TargetHeart, 0);
        EXPECT_GT(k.obj("Plate1_Item").local_scale().x, 0) << "the dish stays on its plate";
        // Two served slots: the tired customer's small coin, nothing more.
        EXPECT_GE(k.counter().CounterCoin1, 10);
        EXPECT_LT(k.counter().CounterCoin1, 20);
    });
}

TEST(LateServe, ADishStillFlyingWhenTheLevelEndsIsPaidBeforeThePanel) {
    in_every_kitchen([](KitchenGame& k, const KitchenCase& kc) {
        k.run(walk_in + 3);
        // The level's last call: the panel comes barTime / 3 s later.
        k.customers().countCustomer = 99;
        k.customers().CallCustomer();
        k.frames(bar_time / 3 * 60 - 1 - 2);
        k.on_plate(1, kc.dish);
        k.tap("Plate1");
        EXPECT_EQ(k.scale("LevelFailed"), 0);
        k.run(3);
        EXPECT_EQ(k.customers().TargetHeart, 1);
        const int paid = Christmas_GameManager::Instance().TargetMoney;
        EXPECT_GE(paid, 50);
        EXPECT_LT(paid, 100);
        EXPECT_EQ(k.game->settings().get_int("coin"), paid);
        EXPECT_EQ(k.scale("Character1-coin"), 0) << "nothing left under the panel";
        EXPECT_NEAR(k.scale("LevelFailed"), 1.1, 1e-9);
        EXPECT_EQ(k.obj("CoinEarnedFailed").label()->text, "Earn " + std::to_string(paid));
    });
}
