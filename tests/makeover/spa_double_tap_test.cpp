// Every step button of the spa, tapped twice within 0.1 s through real input, runs its step
// once, and the spa still plays to its end.
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/scroll.h"
#include "shell/Christmas_GameManager.h"
#include "spa_fixture.h"

using namespace tinsel;

namespace {

struct DoubleTapSpa : SpaFixture {
    // Every handler of a step button plays exactly one button sound: count them.
    std::uint32_t button_sounds() {
        std::uint32_t n = 0;
        for (int i = 1; i <= 5; ++i) n += obj("Button" + std::to_string(i)).sound()->serial;
        return n;
    }
    Vec2 screen_of(SceneObject& o) {
        if (o.on_canvas()) return game.input().overlay_to_screen(drawn_overlay_rect(o).centre());
        return screen(o.hitbox_rect().centre());
    }
    void tap(const std::string& name) {
        const Vec2 at = screen_of(obj(name));
        game.input().push(Input::Kind::Down, at);
        frames(1);
        game.input().push(Input::Kind::Up, at);
        frames(1);
    }
    // Rows of the tool's hit-box centre across the face, as a child scrubs.
    void scrub(const std::string& tool, double step) {
        press_tool(tool);
        const int cols = static_cast<int>(2.5 / step + 1e-9) + 1, rows = static_cast<int>(2.25 / step + 1e-9) + 1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int cc = r % 2 ? cols - 1 - c : c;
                move_tip(tool, {-1.25 + cc * step, -1.45 + r * step});
            }
        release();
    }
    // Steps the tool back and forth over each of the six pimples (or their marks).
    void dab(const std::string& tool, const std::string& suffix, int times) {
        press_tool(tool);
        for (int i = 1; i <= 6; ++i) {
            const Vec2 p = obj("Pimple" + std::to_string(i) + suffix).position().xy();
            for (int k = 0; k < times; ++k) {
                move_tool(tool, p + Vec2{0.01, 0});
                move_tool(tool, p - Vec2{0.01, 0});
            }
        }
        release();
    }
    void lay_slice(const std::string& slice, Vec2 eye) {
        press_tool(slice);
        const Vec2 from = obj(slice).position().xy();
        for (int i = 1; i <= 12; ++i) move_tool(slice, from + (eye - from) * (i / 12.0));
        release();
    }
};

}  // namespace

TEST(SpaDoubleTap, EveryStepButtonRunsItsStepOnceAndTheSpaStillFinishes) {
    using Step = std::function<void(DoubleTapSpa&)>;
    auto scrub = [](const char* tool, double step) -> Step {
        return [=](DoubleTapSpa& f) { f.scrub(tool, step); };
    };
    struct Row {
        const char* button;
        Step finish;  // plays the step the button started, to where the next button lights
    };
    const Row rows[] = {
        {"Up", [](DoubleTapSpa& f) { f.frames(72); }},
        {"Soap_Button", scrub("Soap", 0.1)},
        {"Shower_Button", scrub("Shower", 0.1)},
        {"Cloth_Button", scrub("Cloth", 0.1)},
        {"Next_Button1", [](DoubleTapSpa& f) { f.frames(102); }},
        {"Purple_Button", scrub("Purple_Stick", 0.08)},
        {"Shower_Button", scrub("Shower", 0.1)},
        {"Cloth_Button", scrub("Cloth", 0.1)},
        {"Pimple_Button", [](DoubleTapSpa& f) { f.dab("Pimple_Remover", "", 40); }},
        {"Cotton_Button", [](DoubleTapSpa& f) { f.dab("Cotton", "_Ind", 42); }},
        {"Next_Button2", [](DoubleTapSpa& f) { f.frames(102); }},
        {"Yellow_Button", scrub("Yellow_Stick", 0.08)},
        {"Cucumber_Button",
         [](DoubleTapSpa& f) {
             f.lay_slice("Cucumber1", {-0.525, -0.02});
             f.frames(54);
             f.lay_slice("Cucumber2", {0.525, -0.02});
             f.frames(114);
         }},
        {"Shower_Button", scrub("Shower", 0.1)},
        {"Cloth_Button", scrub("Cloth", 0.1)},
    };

    DoubleTapSpa f;
    f.frames(30);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Button& button = *f.obj(row.button).button();
        ASSERT_TRUE(button.enabled) << "lit by the step before";
        const std::uint32_t before = f.button_sounds();
        f.tap(row.button);
        f.frames(4);
        f.tap(row.button);
        EXPECT_EQ(f.button_sounds(), before + 1) << "the second tap ran the step again";
        EXPECT_FALSE(button.enabled);
        f.frames(24);
        row.finish(f);
        f.frames(24);
        EXPECT_NEAR(f.obj("percentage").image()->fill, 0, 1e-9) << "each treatment ends and resets the bar";
        if (std::string(row.button) == "Purple_Button") {
            // The mask title went up and the spent mask button stays quiet.
            EXPECT_NEAR(f.obj("Purple_Text").local_position().y, 800, 1e-6);
            EXPECT_FALSE(button.enabled);
        }
    }
    EXPECT_NEAR(f.obj("Next_Button").local_position().x, 4.28, 1e-6);
    EXPECT_NEAR(f.obj("Home_Button").local_position().x, 4.28, 1e-6);

    // The way out, double tapped: one load of the loading screen, keyed "selection".
    f.tap("Next_Button");
    f.tap("Next_Button");
    EXPECT_EQ(Christmas_GameManager::Instance().scene_name, "selection");
    EXPECT_EQ(f.game.scenes().current_index(), 2);
    EXPECT_EQ(f.game.log().error_count(), 0u);
}
