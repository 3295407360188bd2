#include <gtest/gtest.h>

#include <string>

#include "kitchen_game.h"
#include "kitchen/kitchen_ops.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

using namespace tinsel;

namespace {
// The kitchens whose trays cook under the shared clock "fries_canvas".
struct TrayCase {
    const char* scene;
    const char* button;   ///< starts a tray
    const char* portion;  ///< what comes up full in the first tray
};
const TrayCase tray_kitchens[] = {
    {"Burger", "ChipsFryer", "Chips1"},
    {"FishKitchen", "SoupButton", "Soup1_Bowl"},
};

struct TrayKitchen : KitchenGame {
    explicit TrayKitchen(const char* scene) : KitchenGame(scene, "Kitchen/") {}
    double clock_fill() { return *timer_fill(obj("fries_canvas")); }
};
}  // namespace

// A second tray started while the first cooks restarts the clock, and the first tray's end
// leaves the clock up for the second.
TEST(KitchenTrays, ATrayStartedDuringAnotherKeepsTheClockUpUntilItIsDone) {
    for (const TrayCase& c : tray_kitchens) {
        SCOPED_TRACE(c.scene);
        TrayKitchen k(c.scene);
        k.tap(c.button);
        k.run(2.5);
        EXPECT_GT(k.clock_fill(), 0.5);
        k.tap(c.button);
        k.frames(1);
        EXPECT_LT(k.clock_fill(), 0.05);
        k.run(2.7);  // the first tray is done
        EXPECT_NEAR(k.scale(c.portion), 1, 0.01);
        EXPECT_NEAR(k.scale("fries_canvas"), 0.1, 1e-9);
        EXPECT_GT(k.clock_fill(), 0.5);
        EXPECT_LT(k.clock_fill(), 1);
        k.run(2.6);  // and the second
        EXPECT_NEAR(k.scale("fries_canvas"), 0, 1e-9);
        EXPECT_EQ(k.clock_fill(), 0);
        EXPECT_EQ(k.game->log().error_count(), 0);
    }
}
