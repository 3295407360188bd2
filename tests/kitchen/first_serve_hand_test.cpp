// The pointing hand of a child's first level, in every kitchen.
#include <gtest/gtest.h>

#include <unistd.h>

#include "kitchen/FirstServeHand.h"
#include "kitchen_game.h"
#include "platform/services/settings.h"

namespace fs = std::filesystem;

TEST(FirstServeHand, PointsAtSomethingToPressUntilAFirstCustomerIsServedThenNeverAgain) {
    const struct {
        const char* scene;
        const char* art;
    } kitchens[] = {{"DonutKitchen", "Kitchen/Donut/"}, {"Burger", "Kitchen/Burger/"},
                    {"FishKitchen", "Kitchen/Fish/"}, {"PizzaKitchen", "Kitchen/Pizza/"}};
    for (const auto& kc : kitchens) {
        SCOPED_TRACE(kc.scene);
        KitchenGame k(kc.scene, kc.art);
        const std::string key = FirstServeHand::key_of(kc.scene);
        ASSERT_FALSE(key.empty());
        EXPECT_FALSE(k.obj("Hand_Ind_Art").sprite()->enabled) << "no order yet, nothing to point at";
        // The first customer shows an order about 10 s in.
        for (int i = 0; i < 20 * 60 && !k.obj("Hand_Ind_Art").sprite()->enabled; ++i) k.frames(1);
        ASSERT_TRUE(k.obj("Hand_Ind_Art").sprite()->enabled);
        // It points at what a press there reaches, and takes no press itself.
        auto& input = k.game->input();
        const tinsel::Vec2 at = k.obj("Hand_Ind").position().xy();
        tinsel::SceneObject* pressed = input.target_at(k.game->scene(), input.world_to_screen(at, k.game->scene())).get();
        ASSERT_NE(pressed, nullptr);
        EXPECT_TRUE(pressed->button() || pressed->hitbox());
        const tinsel::Vec2 art = k.obj("Hand_Ind_Art").position().xy();
        EXPECT_NE(input.target_at(k.game->scene(), input.world_to_screen(art, k.game->scene())).get(),
                  &k.obj("Hand_Ind_Art"));
        EXPECT_EQ(k.obj("Hand_Ind_Art").hitbox(), nullptr);
        // A first customer served in full: the hand goes, and the kitchen remembers.
        for (int s = 1; s <= 3; ++s)
            tinsel::set_sprite_asset(k.obj("C1_Order" + std::to_string(s)), "Kitchen/order_complete");
        k.customers().CheckOrderComplete();
        k.run(0.3);
        EXPECT_FALSE(k.obj("Hand_Ind_Art").sprite()->enabled);
        EXPECT_EQ(k.game->settings().get_int(key), 1);
        // The next level of that kitchen has no hand, orders or not.
        k.game->scenes().reload();
        k.frames(2);
        k.run(25);
        EXPECT_FALSE(k.obj("Hand_Ind_Art").sprite()->enabled);
        EXPECT_EQ(k.game->log().error_count(), 0);
    }
}

TEST(FirstServeHand, TheFirstServeIsKeptAcrossARestart) {
    expect_kept_next_run("first_serve", "tests/play/kitchen_donut_first_serve.play", "tests/fixtures/kitchen/hand_gone_next_run.play");
}
