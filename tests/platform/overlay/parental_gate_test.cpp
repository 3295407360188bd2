// The grown-ups' gate in front of every page, on the real splash and main menu.
#include <gtest/gtest.h>

#include "platform/overlay/gate.h"
#include "../../shell/shell_game.h"

namespace {

using tinsel::ParentalGate;

struct SplashGate : ShellGame {
    SplashGate() : ShellGame(real_content()) {
        load(0);
        frames(2);
    }
    void ask_policy() { tap_control("Policy_Button"); }
};

enum class Answer { Right, Wrong, Closed, SceneLeft };

TEST(ParentalGate, OnlyTheRightDigitsOpenTheConfiguredPageAndAnythingElseLeavesTheGameAsItWas) {
    const struct {
        Answer answer;
        bool opens;
    } cases[] = {{Answer::Right, true}, {Answer::Wrong, false}, {Answer::Closed, false}, {Answer::SceneLeft, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        SplashGate g;
        g.ask_policy();
        ASSERT_TRUE(g.game->gate().is_open());
        EXPECT_EQ(g.game->gate().page(), "privacy");
        EXPECT_TRUE(g.pages->opened.empty());
        switch (c.answer) {
            case Answer::Right: g.answer_gate(true); break;
            case Answer::Wrong: g.answer_gate(false); break;
            case Answer::Closed: g.tap_control(ParentalGate::close_name); break;
            case Answer::SceneLeft: g.load(1); break;
        }
        EXPECT_FALSE(g.game->gate().is_open());
        EXPECT_EQ(g.game->scene().find(ParentalGate::root_name), nullptr);
        ASSERT_EQ(g.pages->opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(g.pages->opened[0], g.game->page_addresses().get("privacy"));
        }
        EXPECT_EQ(g.game->settings().get_int("consent"), 0);
        if (c.answer == Answer::SceneLeft) continue;
        // Back in the game as it was: the panel waits, and the next request asks again.
        EXPECT_TRUE(g.obj("Consent").active_in_hierarchy());
        g.ask_policy();
        EXPECT_TRUE(g.game->gate().is_open());
        g.answer_gate(true);
        EXPECT_EQ(g.pages->opened.size(), c.opens ? 2u : 1u);
        EXPECT_EQ(g.game->log().error_count(), 0);
    }
}

bool part_of_gate(tinsel::SceneObject* o) {
    for (; o; o = o->parent())
        if (o->name() == ParentalGate::root_name) return true;
    return false;
}

TEST(ParentalGate, WhileUpNothingBehindItCanBePressed) {
    ShellGame g(real_content());
    g.load(1);
    g.run(2);
    g.tap("Rate_Us");
    ASSERT_TRUE(g.game->gate().is_open());
    // Every point of the frame belongs to the gate: the overlay and the world buttons under it.
    auto& input = g.game->input();
    for (const char* name : {"Play_Button", "More_Games", "Rate_Us", "Title"}) {
        const tinsel::Vec2 at = input.world_to_screen(g.obj(name).position().xy(), g.game->scene());
        EXPECT_TRUE(part_of_gate(input.target_at(g.game->scene(), at).get())) << name;
    }
    // All of it is drawn from the game's art, the tapped slot's gold star included.
    g.tap_control(ParentalGate::key_name(g.game->gate().answer()[0]));
    int pictures = 0;
    g.game->scene().for_each([&](tinsel::SceneObject& o) {
        if (!part_of_gate(&o) || !o.image() || o.image()->asset.empty()) return;
        ++pictures;
        EXPECT_TRUE(g.game->content().asset_pixels(o.image()->asset)) << o.image()->asset;
    });
    EXPECT_EQ(pictures, 1 + 3 + 10 + 1) << "card, three slots, ten keys, close";
    // The step button behind the gate is neither fired nor spent.
    g.tap("Play_Button");
    g.frames(2);
    EXPECT_EQ(g.scene(), 1);
    EXPECT_TRUE(g.obj("Play_Button").button()->enabled);
    // A tap on the shade beside the card is a slip: the gate goes as after a wrong answer,
    // and nothing behind it was pressed.
    const tinsel::Vec2 beside = input.overlay_to_screen({-560, 300});
    EXPECT_EQ(input.target_at(g.game->scene(), beside).get(), &g.obj(ParentalGate::off_keys_name));
    input.push(tinsel::Input::Kind::Down, beside);
    g.frames(1);
    input.push(tinsel::Input::Kind::Up, beside);
    g.frames(1);
    EXPECT_FALSE(g.game->gate().is_open());
    EXPECT_EQ(g.scene(), 1);
    g.tap("Play_Button");
    g.frames(2);
    EXPECT_EQ(g.scene(), 7) << "once the gate is gone the game answers again";
    EXPECT_TRUE(g.pages->opened.empty());
}

TEST(ParentalGate, HammeringOneKeyOrTheQuestionsFirstDigitNeverPasses) {
    SplashGate g;
    for (int round = 0; round < 10; ++round) {
        g.ask_policy();
        ASSERT_TRUE(g.game->gate().is_open());
        for (int i = 0; i < 61 * 60 && !g.game->gate().asking(); ++i) g.frames(1);
        const auto answer = g.game->gate().answer();
        EXPECT_NE(answer[0], answer[1]);
        EXPECT_NE(answer[1], answer[2]);
        EXPECT_NE(answer[0], answer[2]);
        // A child double-taps the first digit: every tap counts, and the third judges.
        const std::string key = ParentalGate::key_name(answer[0]);
        for (int i = 0; i < 3; ++i) g.tap_control(key);
        EXPECT_FALSE(g.game->gate().is_open());
    }
    EXPECT_TRUE(g.pages->opened.empty());
}

TEST(ParentalGate, EveryPageButtonOfTheMainMenuWaitsForTheGate) {
    ShellGame g(real_content());
    g.load(1);
    g.run(2);
    const struct {
        const char* button;
        const char* page;
    } buttons[] = {{"More_Games", "developer"}, {"Privacy_Policy", "privacy"}, {"Rate_Us", "store"}};
    for (const auto& b : buttons) {
        g.tap(b.button);
        ASSERT_TRUE(g.game->gate().is_open()) << b.button;
        EXPECT_EQ(g.game->gate().page(), b.page);
        g.answer_gate(true);
        EXPECT_EQ(g.pages->opened.back(), g.game->page_addresses().get(b.page));
    }
    EXPECT_EQ(g.pages->opened.size(), 3u);
    EXPECT_EQ(g.scene(), 1);
}

TEST(ParentalGate, AStepButtonThatAskedForTheGateIsLitAgainWhenItGoes) {
    // The kitchen's end panels: their page buttons are step buttons, spent as they ask.
    for (Answer answer : {Answer::Closed, Answer::Wrong, Answer::Right}) {
        SCOPED_TRACE(static_cast<int>(answer));
        ShellGame g(real_content());
        g.game->scenes().load("DonutKitchen");
        g.frames(2);
        g.obj("LevelFailed").set_local_scale({1.1, 1.2, 1});
        g.tap_control("MoreButtonLose");
        ASSERT_TRUE(g.game->gate().is_open());
        EXPECT_FALSE(g.obj("MoreButtonLose").button()->enabled) << "spent while the gate is up";
        switch (answer) {
            case Answer::Closed: g.tap_control(ParentalGate::close_name); break;
            case Answer::Wrong: g.answer_gate(false); break;
            default: g.answer_gate(true); break;
        }
        EXPECT_FALSE(g.game->gate().is_open());
        EXPECT_TRUE(g.obj("MoreButtonLose").button()->enabled);
        // And it asks again; the other step buttons of the panel were never touched.
        g.tap_control("MoreButtonLose");
        EXPECT_TRUE(g.game->gate().is_open());
        g.answer_gate(true);
        EXPECT_EQ(g.pages->opened.size(), answer == Answer::Right ? 2u : 1u);
        EXPECT_TRUE(g.obj("RetryButton").button()->enabled);
        EXPECT_EQ(g.game->log().error_count(), 0);
    }
}

TEST(ParentalGate, AGateAskedForByCodeLightsNoButton) {
    ShellGame g(real_content());
    g.game->scenes().load("DonutKitchen");
    g.frames(2);
    // Spent by its own step, not by the gate: closing the gate leaves it spent.
    g.obj("MoreButtonLose").button()->enabled = false;
    g.obj("LevelFailed").set_local_scale({1.1, 1.2, 1});
    ASSERT_TRUE(g.game->gate().request("developer"));
    g.tap_control(ParentalGate::close_name);
    EXPECT_FALSE(g.obj("MoreButtonLose").button()->enabled);
}

TEST(ParentalGate, APageWithNoAddressShowsNoGateAndSaysSo) {
    SplashGate g;
    g.game->log().set_strict(false);
    EXPECT_FALSE(g.game->gate().request("homepage"));
    EXPECT_FALSE(g.game->gate().is_open());
    EXPECT_EQ(g.game->log().error_count(), 1);
    EXPECT_TRUE(g.pages->opened.empty());
}

}  // namespace
