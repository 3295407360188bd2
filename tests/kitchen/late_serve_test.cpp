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

}  // namespace

TEST(LateServe, AFullyServedCustomerIsPaidInFullOnceHoweverLateTheLastDish) {
    for (const KitchenCase& kc : kitchens)
        for (const Moment& m : moments) {
            SCOPED_TRACE(std::string(kc.scene) + ", " + m.what);
            KitchenGame k(kc.scene, kc.art);
            k.customers().cancel_invoke("CallCustomer");
            k.counter().barTime = bar_time;
            Christmas_GameManager::Instance().TargetMoney = 0;
            k.customers().CallCustomer();
            // Two slots served early, the third waits for the plate.
            tinsel::set_sprite_asset(k.obj("C1_Order1"), "Kitchen/order_complete");
            tinsel::set_sprite_asset(k.obj("C1_Order2"), "Kitchen/order_complete");
            tinsel::set_sprite_asset(k.obj("C1_Order3"), std::string(kc.art) + kc.dish);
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
