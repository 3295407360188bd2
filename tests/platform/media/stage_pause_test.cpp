// What drawing keeps between frames holds still for a paused level: its sparks hang where they
// are and a wobbling sprite keeps its shape, while the panel's own go on.
#include <gtest/gtest.h>

#include "platform/media/stage.h"
#include "platform/scene/scene.h"

#include "../sdl/sdl_fixture.h"

namespace tinsel {
namespace {

TEST(StagePause, APausedLevelsParticlesAndWobbleHoldWhileThePanelsMove) {
    Game game(present_fixture());
    Scene& scene = game.install_scene(std::make_unique<Scene>(game, "Paused", -1));
    // Level and panel are built alike, so the flag set on the panel afterwards is what makes them
    // behave differently.
    auto emitter = [&](const std::string& name) -> SceneObject& {
        SceneObject& o = scene.create(name);
        // The test runs 23 frames, about 0.4 s, so with a fixed lifetime of 3 s no particle dies
        // and the first one can be followed throughout.
        o.add_particles().emitter = nlohmann::json::parse(
            R"({"mode": "burst", "count": 5, "lifetime": 3, "lifetime_random": 0, "speed": 1})");
        o.add_sprite().jelly = true;
        o.particles()->play();
        return o;
    };
    SceneObject& level = emitter("Level");
    SceneObject& panel = emitter("Panel");
    panel.set_runs_while_paused(true);
    StageEffects effects([&](const std::string& m) { return game.content().material_color(m); }, game.log(), 1);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            game.tick(1.0 / 60);
            effects.update(game);
        }
    };
    // Needs at least one live particle, which is why the level's list is asserted non-empty before
    // the first reading.
    auto age = [&](const SceneObject& o) { return effects.particles(o)->particles()[0].age; };
    const Rect box{{-0.5, 0}, {0.5, 1}};
    auto shape = [&](const SceneObject& o) { return effects.jelly(o, box, game.time()).max; };
    frames(10);
    ASSERT_FALSE(effects.particles(level)->particles().empty());
    scene.pause();
    frames(1);
    // Read after one paused frame, so the baseline already belongs to the pause.
    const float level_age = age(level), panel_age = age(panel);
    const Vec2 level_shape = shape(level);
    frames(7);
    // Exact equality, because even a single 1/60 s step would show.
    EXPECT_EQ(age(level), level_age);
    EXPECT_EQ(shape(level).x, level_shape.x);
    EXPECT_EQ(shape(level).y, level_shape.y);
    EXPECT_GT(age(panel), panel_age);
    scene.resume();
    // Ageing again after resume shows the particles were held, not ended.
    frames(5);
    EXPECT_GT(age(level), level_age);
}

}  // namespace
}  // namespace tinsel
