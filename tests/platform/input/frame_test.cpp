// The 16:9 frame fitted into windows of every shape: the same world and overlay inside it, and
// nothing in the bars around it can be pressed.
#include <gtest/gtest.h>

#include "../runtime_fixture.h"
#include "platform/input/scroll.h"
#include "../scene/probe.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// Checks how a fixed 16:9 frame is fitted into windows of other shapes and how pointer input
// follows it. The first tests cover the geometry alone: the frame's rectangle, its whole-pixel
// version, and the mappings between screen, world and overlay. The fixture then builds a scene
// whose objects reach past the frame or wait just outside it, and taps them through the input
// queue. Its tests set the viewport before turning any point into screen coordinates, because the
// mappings depend on it.
struct WindowShape {
    const char* what;
    int w, h;
};
// Phones are about 19.5:9, tablets 4:3; odd sizes and a portrait window too.
const WindowShape shapes[] = {
    {"16:9", 1280, 720},    {"4:3 tablet", 1024, 768}, {"19.5:9 phone", 1560, 720}, {"21:9", 2520, 1080},
    {"32:9", 3840, 1080},   {"portrait", 720, 1280},   {"odd laptop", 1366, 768},   {"minimum", 640, 360},
    {"4:3 small", 960, 720},
};

TEST(Frame, IsTheLargestCentred16By9RectangleInEveryWindow) {
    for (const WindowShape& k : shapes) {
        const Frame f(k.w, k.h);
        const Rect r = f.screen_rect();
        EXPECT_NEAR(r.size().x / r.size().y, 16.0 / 9.0, 1e-9) << k.what;
        EXPECT_NEAR(r.centre().x, k.w / 2.0, 1e-9) << k.what;
        EXPECT_NEAR(r.centre().y, k.h / 2.0, 1e-9) << k.what;
        // It touches both sides or both top and bottom, and never leaves the window.
        EXPECT_TRUE(std::abs(r.size().x - k.w) < 1e-9 || std::abs(r.size().y - k.h) < 1e-9) << k.what;
        EXPECT_LE(r.size().x, k.w + 1e-9) << k.what;
        EXPECT_LE(r.size().y, k.h + 1e-9) << k.what;
        // The exact frame can have fractional edges: 1366 by 768 gives a width of 1365.33, with
        // bars of a third of a pixel. The whole-pixel rectangle must still lie inside the window.
        const Frame::Pixels p = f.pixels();
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.w, k.w);
        EXPECT_LE(p.y + p.h, k.h);
        // The overlay is 1280 units wide on every window, so a frame 960 pixels wide has a scale
        // of 0.75.
        EXPECT_NEAR(f.overlay_scale(), r.size().x / 1280, 1e-12);
        // Presses follow the drawn pixels, also where the frame's edge falls inside a pixel.
        const Vec2 mid{p.x + p.w / 2.0, p.y + p.h / 2.0};
        EXPECT_TRUE(f.contains_screen({double(p.x), mid.y})) << k.what;
        EXPECT_TRUE(f.contains_screen({p.x + p.w - 0.5, mid.y})) << k.what;
        EXPECT_FALSE(f.contains_screen({p.x - 0.5, mid.y})) << k.what;
        // The range is half-open: the first pixel column belongs to the frame, and the coordinate
        // just past the last one does not. The rows below follow the same rule.
        EXPECT_FALSE(f.contains_screen({double(p.x + p.w), mid.y})) << k.what;
        EXPECT_TRUE(f.contains_screen({mid.x, double(p.y)})) << k.what;
        EXPECT_FALSE(f.contains_screen({mid.x, p.y - 0.5})) << k.what;
        EXPECT_FALSE(f.contains_screen({mid.x, double(p.y + p.h)})) << k.what;
    }
    // 4:3 gets bars above and below, 19.5:9 beside.
    const Frame tablet(960, 720), phone(1560, 720);
    // 960 wide needs 960 * 9 / 16 = 540 of height, which leaves 180 over, so 90 above and 90
    // below.
    EXPECT_EQ(tablet.screen_rect(), (Rect{{0, 90}, {960, 630}}));
    // 720 high needs 720 * 16 / 9 = 1280 of width, which leaves 280 over, so 140 on each side.
    EXPECT_EQ(phone.screen_rect(), (Rect{{140, 0}, {1420, 720}}));
    EXPECT_TRUE(tablet.contains_screen({480, 90}));
    EXPECT_FALSE(tablet.contains_screen({480, 89.5}));
    EXPECT_FALSE(tablet.contains_screen({480, 630}));
    EXPECT_TRUE(phone.contains_screen({140, 0}));
    EXPECT_FALSE(phone.contains_screen({139.5, 360}));
    EXPECT_FALSE(phone.contains_screen({1420, 360}));
}

TEST(Frame, APointOfTheFrameIsTheSameWorldAndOverlayPointOnEveryWindowShape) {
    Game game{fixture_config()};
    Scene& scene = fresh_scene(game);
    SceneObject& cam = scene.create("Main Camera");
    cam.add_camera().zoom = 1.25;
    cam.set_local_position({2, -1});
    // Half-height 3.2 / 1.25 = 2.56, half-width 2.56 * 16/9, round (2, -1).
    const Rect world = Frame::world_rect(scene);
    EXPECT_NEAR(world.size().y, 2 * 2.56, 1e-9);
    EXPECT_NEAR(world.size().x, 2 * 2.56 * 16 / 9, 1e-9);
    EXPECT_NEAR(world.centre().x, 2, 1e-12);
    EXPECT_NEAR(world.centre().y, -1, 1e-12);

    // Points given as fractions of the frame, from its top-left corner.
    const Vec2 fractions[] = {{0, 0}, {0.5, 0.5}, {1, 1}, {0.1, 0.9}, {0.75, 0.2}};
    for (const WindowShape& k : shapes) {
        game.input().set_viewport(k.w, k.h);
        const Input& in = game.input();
        const Rect r = in.frame().screen_rect();
        for (Vec2 u : fractions) {
            // The fraction is taken of the frame and not of the window, so the same u names the
            // same spot whatever the bars are.
            const Vec2 screen{r.min.x + u.x * r.size().x, r.min.y + u.y * r.size().y};
            const Vec2 w = in.screen_to_world(screen, scene);
            EXPECT_NEAR(w.x, world.min.x + u.x * world.size().x, 1e-9) << k.what;
            // Screen y grows downwards and world y upwards, so the fraction is taken off the top
            // edge.
            EXPECT_NEAR(w.y, world.max.y - u.y * world.size().y, 1e-9) << k.what;
            const Vec2 o = in.screen_to_overlay(screen);
            // The overlay has its origin in the centre and y upwards: the fraction (0.1, 0.9)
            // becomes (-512, -288).
            EXPECT_NEAR(o.x, -640 + u.x * 1280, 1e-9) << k.what;
            EXPECT_NEAR(o.y, 360 - u.y * 720, 1e-9) << k.what;
            // Mapping back must return the starting pixel, which shows that each pair of functions
            // are inverses, bars included.
            const Vec2 back = in.world_to_screen(w, scene), back_o = in.overlay_to_screen(o);
            EXPECT_NEAR(back.x, screen.x, 1e-9);
            EXPECT_NEAR(back.y, screen.y, 1e-9);
            EXPECT_NEAR(back_o.x, screen.x, 1e-9);
            EXPECT_NEAR(back_o.y, screen.y, 1e-9);
        }
    }
}

// Each test gets a fresh fixture, so the counters start at zero; the object pointers refer to
// objects in the scene that game holds.
class FrameInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is shared by all probes and outlives a test, so it is emptied here and again
        // once the scene is built.
        Probe::journal().clear();
        scene_ = &fresh_scene(game);
        scene_->create("Main Camera").add_camera();
        // A wide world box and a wide overlay button, both reaching far past every frame edge,
        // and parked objects just outside the frame (as the games park their next buttons).
        wide_ = &box("Wide", {0, 0}, {40, 40}, 0);
        SceneObject& canvas = scene_->create("Canvas");
        canvas.add_canvas();
        banner_ = &scene_->create("Banner", &canvas);
        banner_->set_local_position({0, 300});
        // Centred at y 300 and 300 high, the banner spans 150 to 450, past the overlay's top at
        // 360; its width runs to 2000 on both sides, past 640.
        banner_->add_image().size = {4000, 300};
        banner_->add_button().on_click.clear();
        banner_->button()->listeners.push_back([this] { ++banner_clicks_; });
        banner_->add_behaviour<Probe>();
        // The frame's half-width is 3.2 * 16 / 9, about 5.69, and this box starts at 6.3 - 0.55 =
        // 5.75, just beyond it.
        parked_right_ = &box("Parked_Right", {6.3, -0.6}, {1.1, 1.1}, 70);
        parked_right_->add_button().listeners.push_back([this] { ++parked_clicks_; });
        // The lower edge is 3.75 - 0.55 = 3.2, right at the top of the frame.
        parked_top_ = &box("Parked_Top", {0, 3.75}, {1.1, 1.1}, 70);
        parked_top_->add_button().listeners.push_back([this] { ++parked_clicks_; });
        Probe::journal().clear();
    }
    // The probe writes pointer events to the journal under the object's name, which is how the
    // tests learn who received a tap.
    SceneObject& box(const std::string& name, Vec2 at, Vec2 size, int order) {
        SceneObject& o = scene_->create(name);
        o.set_local_position(at);
        o.add_hitbox().size = size;
        o.add_sprite().order = order;
        o.add_behaviour<Probe>();
        return o;
    }
    // Press and release are queued together and handled in one frame. The journal is emptied
    // afterwards, so the result holds this tap's events alone, in order.
    std::vector<std::string> tap_screen(Vec2 s) {
        game.input().push(Input::Kind::Down, s);
        game.input().push(Input::Kind::Up, s);
        run_frames(game, 1);
        std::vector<std::string> out;  // pointer events only, not lifecycle hooks
        for (const std::string& e : Probe::journal()) {
            // Entries read "Name.hook", so the part after the dot tells pointer events from the
            // rest.
            const std::string hook = e.substr(e.find('.') + 1);
            if (hook == "down" || hook == "drag" || hook == "up") out.push_back(e);
        }
        Probe::journal().clear();
        return out;
    }

    Game game{fixture_config()};
    Scene* scene_ = nullptr;
    SceneObject *wide_ = nullptr, *banner_ = nullptr, *parked_right_ = nullptr, *parked_top_ = nullptr;
    int banner_clicks_ = 0, parked_clicks_ = 0;
};

}  // namespace

TEST_F(FrameInputTest, ATapInABarReachesNeitherTheOverlayNorTheWorld) {
    struct Case {
        const char* what;
        int w, h;
        Vec2 bar_world, bar_overlay;  // screen points in a bar, by what lies beneath them
    };
    // At 960 by 720 the frame covers y 90 to 630, so 700 and 40 lie in the bars. At 2520 by 1080
    // it covers x 300 to 2220, so 2450 and 100 do.
    const Case cases[] = {
        // 4:3: bars above and below; 19.5:9 and 21:9: beside.
        {"4:3", 960, 720, {480, 700}, {480, 40}},
        {"19.5:9", 1560, 720, {60, 500}, {1500, 60}},
        {"21:9", 2520, 1080, {2450, 700}, {100, 90}},
    };
    for (const Case& k : cases) {
        game.input().set_viewport(k.w, k.h);
        // Beneath each bar point lies the wide box or the banner, as the mapping sees it.
        ASSERT_TRUE(wide_->hitbox_rect().contains(game.input().screen_to_world(k.bar_world, *scene_))) << k.what;
        // Without these two checks the empty taps below could pass merely because nothing lay
        // under the point.
        ASSERT_TRUE(drawn_overlay_rect(*banner_).contains(game.input().screen_to_overlay(k.bar_overlay))) << k.what;
        EXPECT_TRUE(tap_screen(k.bar_world).empty()) << k.what;
        EXPECT_TRUE(tap_screen(k.bar_overlay).empty()) << k.what;
        EXPECT_FALSE(game.input().pressed()) << k.what;
        EXPECT_EQ(banner_clicks_, 0) << k.what;

        // The same objects answer inside the frame.
        const Rect r = game.input().frame().screen_rect();
        // Five pixels above the frame's bottom edge is far below the banner, so the world box gets
        // the tap.
        EXPECT_EQ(tap_screen({r.centre().x, r.max.y - 5}), (std::vector<std::string>{"Wide.down", "Wide.up"}))
            << k.what;
        // Here the banner and the wide box overlap, and the exact list shows that the overlay
        // takes the tap without passing it on to the world.
        EXPECT_EQ(tap_screen(game.input().overlay_to_screen({600, 300})),
                  (std::vector<std::string>{"Banner.down", "Banner.up"}))
            << k.what;
        EXPECT_EQ(banner_clicks_, 1) << k.what;
        // The bar check at the start of the next window shape expects zero clicks again.
        banner_clicks_ = 0;
    }
}

TEST_F(FrameInputTest, AParkedObjectJustOutsideTheFrameCannotBeTappedOnAnyWindowShape) {
    const Rect world = Frame::world_rect(*scene_);
    ASSERT_FALSE(world.overlaps(parked_right_->hitbox_rect()));
    ASSERT_FALSE(world.overlaps(parked_top_->hitbox_rect()));
    for (const WindowShape& k : shapes) {
        game.input().set_viewport(k.w, k.h);
        for (SceneObject* parked : {parked_right_, parked_top_}) {
            // On a 16:9 window this point lies outside the window itself; on other shapes it can
            // fall in a bar. At 2520 by 1080, x 6.3 maps to about 2323, in the right-hand bar.
            const Vec2 s = game.input().world_to_screen(parked->position().xy(), *scene_);
            EXPECT_FALSE(game.input().frame().contains_screen(s)) << k.what;
            tap_screen(s);
            EXPECT_NE(game.input().last_pressed_control(), parked->handle()) << k.what << " " << parked->name();
        }
    }
    EXPECT_EQ(parked_clicks_, 0);

    // Slid into the frame, as its step lights it, the same button answers.
    game.input().set_viewport(2520, 1080);
    // The box now ends at 4.28 + 0.55 = 4.83, well inside 5.69. This shows the earlier silence
    // came from the position and not from a dead button.
    parked_right_->set_local_position({4.28, -0.63});
    tap_screen(game.input().world_to_screen({4.28, -0.63}, *scene_));
    EXPECT_EQ(parked_clicks_, 1);
}

TEST_F(FrameInputTest, AButtonLetGoOfInABarDoesNotFireEvenOverItsHiddenPart) {
    // Half on stage, half under the right-hand bar of a 21:9 window.
    game.input().set_viewport(2520, 1080);
    // The box spans 5.14 to 6.24 and the frame ends near 5.69, so 5.4 is on stage while 6.0 is in
    // the bar yet still within the box.
    SceneObject& edge = box("Edge", {5.69, 0}, {1.1, 1.1}, 80);
    int clicks = 0;
    edge.add_button().listeners.push_back([&] { ++clicks; });
    // The move goes to the release point first, as a real pointer would, and all three events are
    // handled in one frame.
    auto press_then_release = [&](Vec2 from, Vec2 to) {
        game.input().push(Input::Kind::Down, game.input().world_to_screen(from, *scene_));
        game.input().push(Input::Kind::Move, game.input().world_to_screen(to, *scene_));
        game.input().push(Input::Kind::Up, game.input().world_to_screen(to, *scene_));
        run_frames(game, 1);
    };
    ASSERT_FALSE(game.input().frame().contains_screen(game.input().world_to_screen({6.0, 0}, *scene_)));
    press_then_release({5.4, 0}, {6.0, 0});
    EXPECT_EQ(clicks, 0);
    // The counterpart: released at 5.5, still on stage and over the box, the same press does
    // click.
    press_then_release({5.4, 0}, {5.5, 0});
    EXPECT_EQ(clicks, 1);
}
