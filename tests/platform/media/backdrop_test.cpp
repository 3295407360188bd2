// The bars round the frame show the scene's backdrop enlarged and darkened, only when there are
// bars and only a picture that covers everything the frame shows.
#include <gtest/gtest.h>

#include "../runtime_fixture.h"
#include "platform/input/frame.h"
#include "platform/media/backdrop.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

TEST(BarBackdrop, TheSceneBackdropFillsTheBarsOfEveryWindowShapeThatHasThem) {
    Game game{fixture_config()};
    Scene& scene = fresh_scene(game);
    scene.create("Main Camera").add_camera();
    SceneObject& bg = scene.create("Background");
    Sprite& s = bg.add_sprite();
    s.size = {11.6, 6.6};  // a little larger than the 11.38 x 6.4 the frame shows
    s.tint = {1, 0.8, 0.6, 1};
    struct Case {
        const char* what;
        int w, h;
        bool bars;
    };
    const Case cases[] = {
        {"16:9, no bars", 1280, 720, false},
        {"4:3 tablet", 960, 720, true},
        {"19.5:9 phone", 1560, 720, true},
        {"portrait", 720, 1280, true},
    };
    for (const Case& c : cases) {
        const Frame frame(c.w, c.h);
        const auto b = bar_backdrop(&bg, frame.view(scene), c.w, c.h);
        ASSERT_EQ(b.has_value(), c.bars) << c.what;
        if (!b) continue;
        // Enlarged about the frame's centre until it covers the whole window, and darker.
        const Vec2 p = b->picture_to_screen.apply(b->local.min), q = b->picture_to_screen.apply(b->local.max);
        EXPECT_LE(std::min(p.x, q.x), 0.5) << c.what;
        EXPECT_LE(std::min(p.y, q.y), 0.5) << c.what;
        EXPECT_GE(std::max(p.x, q.x), c.w - 0.5) << c.what;
        EXPECT_GE(std::max(p.y, q.y), c.h - 0.5) << c.what;
        EXPECT_NEAR((p.x + q.x) / 2, c.w / 2.0, 1e-6) << c.what;
        EXPECT_NEAR(b->colour.g, 0.8 * bar_backdrop_shade, 1e-12) << c.what;
        // Its raster is the one the frame draws it at.
        EXPECT_NEAR(b->picture_px.y, 6.6 * frame.world_scale(scene), 1e-6) << c.what;
    }
}

TEST(BarBackdrop, APictureThatDoesNotCoverTheFrameLeavesTheBarsPlain) {
    Game game{fixture_config()};
    Scene& scene = fresh_scene(game);
    scene.create("Main Camera").add_camera();
    SceneObject& small = scene.create("Rug");
    small.add_sprite().size = {4, 2};
    SceneObject& turned = scene.create("Turned");
    turned.add_sprite().size = {20, 20};
    turned.set_local_rotation({0, 0, 10});
    SceneObject& faded = scene.create("Faded");
    faded.add_sprite().size = {20, 20};
    faded.sprite()->tint.a = 0.5;
    const Frame tablet(960, 720);
    for (const SceneObject* o : {&small, &turned, &faded})
        EXPECT_FALSE(bar_backdrop(o, tablet.view(scene), 960, 720)) << o->name();
    EXPECT_FALSE(bar_backdrop(nullptr, tablet.view(scene), 960, 720));
}

}  // namespace
