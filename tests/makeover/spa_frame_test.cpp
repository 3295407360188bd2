// The spa's parked buttons wait off-stage; on a very wide window they lie in the side bars,
// where a child's tap must not reach them.
#include <gtest/gtest.h>

#include "spa_fixture.h"

TEST(SpaFrame, ParkedNextAndHomeButtonsInTheSideBarsOfAWideWindowCannotBeTapped) {
    SpaFixture f;
    f.game.input().set_viewport(3840, 1080);  // 32:9: the old height-only fit showed x = 10
    for (const char* name : {"Next_Button", "Home_Button"}) {
        const tinsel::Vec2 s = f.screen(f.obj(name).position().xy());
        ASSERT_GT(s.x, 0) << name;
        ASSERT_LT(s.x, 3840) << name;  // inside the window...
        EXPECT_FALSE(f.game.input().frame().contains_screen(s)) << name;  // ...but in a bar
        f.game.input().push(tinsel::Input::Kind::Down, s);
        f.frames(1);
        f.game.input().push(tinsel::Input::Kind::Up, s);
        f.frames(30);
        EXPECT_EQ(f.game.scenes().current_index(), 3) << name;
        EXPECT_NE(f.game.input().last_pressed_control(), f.obj(name).handle()) << name;
    }
}
