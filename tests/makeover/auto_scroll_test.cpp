// The panels' auto-scroll shows the whole list and comes back to its first item; a finger on
// the list stops it where it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "makeover/Christmas_Nails_Script.h"
#include "makeover_fixture.h"

using namespace tinsel;

namespace {
struct Panel {
    const char* what;
    int scene;
    const char* open;   // the category button; nullptr: the nail salon's colour step
    const char* scroll;
    const char* first;  // the first item of the list
};
const Panel panels[] = {
    {"makeup lipstick", 5, "Lips_Button", "Lips_Scroll", "Lips_Container/red"},
    {"dress-up dresses", 6, "Dress_Button", "Dress_Scroll", "Dress_Container/red"},
    {"nail salon polish", 4, nullptr, "Polish_Scroll", "Red_Button"},
};

void open(MakeoverFixture& f, const Panel& p) {
    if (p.open)
        f.tap(p.open);
    else
        f.script<Christmas_Nails_Script>().polish_btn();
}

// What a tap on `o` where it is drawn would reach.
ObjectHandle tapped(MakeoverFixture& f, SceneObject& o) { return f.game.input().target_at(f.game.scene(), f.screen_of(o)); }
}  // namespace

TEST(AutoScroll, ShowsTheWholeListThenBringsTheFirstItemBack) {
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.what);
        MakeoverFixture f(p.scene);
        open(f, p);
        ScrollView& sv = *f.obj(p.scroll).scroll_view();
        double lowest = 1, highest = 0;
        bool first_hidden = false;
        for (int i = 0; i < 4 * 60; ++i) {
            f.frames(1);
            lowest = std::min(lowest, sv.position);
            highest = std::max(highest, sv.position);
            first_hidden = first_hidden || tapped(f, f.obj(p.first)) != f.obj(p.first).handle();
        }
        EXPECT_EQ(lowest, 0) << "the hint reaches the end of the list";
        EXPECT_EQ(highest, 1);
        EXPECT_TRUE(first_hidden) << "on the way the first item leaves the view";
        EXPECT_EQ(sv.position, 1) << "and at the end it is back";
        EXPECT_EQ(tapped(f, f.obj(p.first)), f.obj(p.first).handle());
        EXPECT_EQ(f.errors(), 0);
    }
}

TEST(AutoScroll, AFingerOnTheListStopsItWhereItIs) {
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.what);
        MakeoverFixture f(p.scene);
        open(f, p);
        f.wait(1.1);  // on the way down
        SceneObject& view = f.obj(p.scroll);
        const double mid = view.scroll_view()->position;
        ASSERT_GT(mid, 0);
        ASSERT_LT(mid, 1);
        // Held on the list without moving (a tap on the gap between items or on an item).
        Vec2 at = f.game.input().overlay_to_screen(drawn_overlay_rect(view).centre());
        f.game.input().push(Input::Kind::Down, at);
        f.frames(1);
        const double held = view.scroll_view()->position;
        f.wait(0.5);
        EXPECT_EQ(view.scroll_view()->position, held) << "the list stands still under the finger";
        f.game.input().push(Input::Kind::Up, at);
        f.wait(3);
        EXPECT_EQ(view.scroll_view()->position, held) << "and the hint does not come back";
        EXPECT_EQ(f.errors(), 0);
    }
}
