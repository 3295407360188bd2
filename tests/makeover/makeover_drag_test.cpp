#include <gtest/gtest.h>

#include <functional>

#include "makeover/Christmas_Nails_Script.h"
#include "makeover/Christmas_Spa_Script.h"
#include "makeover_fixture.h"
#include "shell/Christmas_GameManager.h"

using namespace tinsel;

// A tool is draggable from the moment its step starts, while it still slides in: grabbed then,
// it follows the finger at once and, let go, goes to where the slide was taking it.
TEST(MakeoverDrag, AToolGrabbedWhileSlidingInFollowsTheFingerAndRestsWhereItsSlideEnds) {
    struct Case {
        const char* tool;
        int scene;
        std::function<void(MakeoverFixture&)> start;
        int frames;  ///< into its slide, far enough to be on stage (presses off it are not seen)
        Vec2 rest;   ///< local
    };
    const Case cases[] = {
        {"Nail_Polish",
         4,
         [](MakeoverFixture& f) {
             Christmas_GameManager::Instance().nail_shape = "round";
             f.script<Christmas_Nails_Script>().polish_btn();
             f.wait(0.3);
             f.tap("Red_Button");
         },
         5,
         {0.28, 1.46}},
        {"Soap",
         3,
         [](MakeoverFixture& f) { f.script<Christmas_Spa_Script>().soap_btn(); },
         15,
         {-4.14, -1.16}},
        {"Cucumber2",
         3,
         [](MakeoverFixture& f) { f.script<Christmas_Spa_Script>().cucumber_btn(); },
         15,
         {-4.27, -1.01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        MakeoverFixture f(c.scene);
        c.start(f);
        f.frames(c.frames);
        SceneObject& tool = f.obj(c.tool);
        const Vec3 grabbed = tool.local_position();
        ASSERT_GT(std::abs(grabbed.y - c.rest.y) + std::abs(grabbed.x - c.rest.x), 0.2) << "still on its way";
        f.press(c.tool);
        const Vec3 at_press = tool.position();
        f.move(f.game.input().pointer_world() + Vec2{0.3, -0.2});
        f.frames(20);
        EXPECT_NEAR(tool.position().x, at_press.x + 0.3, 1e-6) << "the slide no longer pulls it away";
        EXPECT_NEAR(tool.position().y, at_press.y - 0.2, 1e-6);
        f.release();
        EXPECT_NEAR(tool.local_position().x, c.rest.x, 1e-6);
        EXPECT_NEAR(tool.local_position().y, c.rest.y, 1e-6);
        f.frames(30);
        EXPECT_NEAR(tool.local_position().y, c.rest.y, 1e-6) << "and stays there";
        // Grabbed again at rest, it comes back to the same place.
        f.press(c.tool);
        f.move(f.game.input().pointer_world() + Vec2{-0.5, 0.1});
        f.release();
        EXPECT_NEAR(tool.local_position().x, c.rest.x, 1e-6);
        EXPECT_NEAR(tool.local_position().y, c.rest.y, 1e-6);
        EXPECT_EQ(f.errors(), 0);
    }
}
