#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "shell/ShowManager.h"
#include "shell_game.h"

namespace {

// Creates its folder on construction and deletes it on destruction. Declare it before the game
// that uses it, so that the game is destroyed first.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("tinsel-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    // The process id keeps parallel runs apart and this shared count keeps folders within one run
    // apart: the names end in 0, then 1.
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// True only when both signs of a lock are there. A false result doesn't prove a full unlock, so
// the test below checks badge and button separately.
bool locked(ShellGame& g, const std::string& item) {
    return g.obj(item + "/Badge").local_scale().x == 1 && !g.obj(item).button()->enabled;
}

bool card_up(ShellGame& g) {
    const tinsel::SceneObject* c = g.game->scene().find("Reward_Card");
    return c && c->active_in_hierarchy();
}

// A child asks for a video: the lock opens the reward card, and once it is in, its play button.
void ask_video(ShellGame& g, const std::string& item) {
    g.tap(item + "/Lock_Button");
    g.run(0.4);
    g.tap_control("Reward_Play");
}

TEST(OfferWall, AbandonedVideoKeepsTheLockAndAWatchedOneUnlocksExactlyThePressedItemForGood) {
    TempDir data;
    {
        ShellGame g(shell_fixtures(), data.path);
        g.load(4);
        ask_video(g, "Dress3");
        EXPECT_EQ(g.ads->rewarded_count, 1);
        ASSERT_TRUE(g.ads->finish_rewarded(false));
        EXPECT_TRUE(locked(g, "Dress3"));
        EXPECT_EQ(g.game->settings().get_int("Dress_ContainerDress3"), 0);

        // The child may try again.
        ask_video(g, "Dress3");
        EXPECT_EQ(g.ads->rewarded_count, 2);
        ASSERT_TRUE(g.ads->finish_rewarded(true));
        EXPECT_EQ(g.obj("Dress3/Badge").local_scale().x, 0);
        EXPECT_EQ(g.obj("Dress3/Badge").local_scale().y, 0);
        EXPECT_TRUE(g.obj("Dress3").button()->enabled);
        EXPECT_EQ(g.game->settings().get_int("Dress_ContainerDress3"), 1);
        EXPECT_TRUE(locked(g, "Dress2"));
        EXPECT_EQ(g.game->settings().get_int("Dress_ContainerDress2"), 0);
    }
    ShellGame again(shell_fixtures(), data.path);
    EXPECT_EQ(again.game->settings().get_int("Dress_ContainerDress3"), 1);
    EXPECT_EQ(again.game->settings().get_int("Dress_ContainerDress2"), 0);
}

TEST(OfferWall, AVideoWatchedAfterItsSceneWasLeftStillStoresTheUnlock) {
    ShellGame g(shell_fixtures());
    g.load(4);
    ask_video(g, "Dress2");
    g.load(0);
    ASSERT_TRUE(g.ads->finish_rewarded(true));
    EXPECT_EQ(g.game->settings().get_int("Dress_ContainerDress2"), 1);
}

// Taps on a lock never start a video: a double tap in one frame opens the card and asks for
// nothing, and presses on the card ask for nothing until it has popped in; its close button
// and a tap beside it take it away.
TEST(OfferWall, ALockOpensTheCardAndOnlyItsPlayButtonAsksForTheVideo) {
    ShellGame g(shell_fixtures());
    g.load(4);
    tinsel::Input& in = g.game->input();
    const tinsel::Vec2 lock = in.world_to_screen(g.obj("Dress3/Lock_Button").hitbox_rect().centre(), g.game->scene());
    for (auto kind : {tinsel::Input::Kind::Down, tinsel::Input::Kind::Up, tinsel::Input::Kind::Down,
                      tinsel::Input::Kind::Up})
        in.push(kind, lock);
    g.frames(1);
    EXPECT_TRUE(card_up(g));
    g.tap_control("Reward_Play");  // still popping in
    EXPECT_EQ(g.ads->rewarded_count, 0);
    EXPECT_TRUE(card_up(g));
    EXPECT_EQ(g.obj("Reward_Prize").image()->asset, g.obj("Dress3").image() ? g.obj("Dress3").image()->asset : "");
    g.run(0.4);
    g.tap_control("Reward_Close");
    EXPECT_FALSE(card_up(g));
    g.tap("Dress3/Lock_Button");
    g.run(0.4);
    const tinsel::Vec2 beside = in.overlay_to_screen({-600, 300});
    in.push(tinsel::Input::Kind::Down, beside);
    in.push(tinsel::Input::Kind::Up, beside);
    g.frames(1);
    EXPECT_FALSE(card_up(g));
    EXPECT_EQ(g.ads->rewarded_count, 0);
    EXPECT_TRUE(locked(g, "Dress3"));
    EXPECT_EQ(g.game->log().error_count(), 0);
}

// One request until the video ends: while it is on its way no lock opens a card, in this scene
// or after leaving and coming back; then the same lock asks again.
TEST(OfferWall, ALockPressedWhileAVideoIsOnItsWayAsksForNoOther) {
    ShellGame g(shell_fixtures());
    g.load(4);
    ask_video(g, "Dress3");
    EXPECT_EQ(g.ads->rewarded_count, 1);
    g.tap("Dress3/Lock_Button");
    g.tap("Dress2/Lock_Button");
    EXPECT_FALSE(card_up(g));
    g.load(0);
    g.load(4);
    g.tap("Dress2/Lock_Button");
    EXPECT_FALSE(card_up(g));
    EXPECT_EQ(g.ads->rewarded_count, 1);

    // Abandoned: the same lock asks again.
    ASSERT_TRUE(g.ads->finish_rewarded(false));
    ask_video(g, "Dress2");
    g.tap("Dress2/Lock_Button");
    EXPECT_EQ(g.ads->rewarded_count, 2);
    ASSERT_TRUE(g.ads->finish_rewarded(true));
    EXPECT_EQ(g.game->settings().get_int("Dress_ContainerDress2"), 1);
    EXPECT_TRUE(g.obj("Dress2").button()->enabled);
    EXPECT_TRUE(locked(g, "Dress3"));
    EXPECT_EQ(g.game->settings().get_int("Dress_ContainerDress3"), 0);
    ask_video(g, "Dress3");
    EXPECT_EQ(g.ads->rewarded_count, 3);
}

// A service that answers before show_rewarded returns (the browser build counts every video
// watched) leaves nothing pending: each card's play is its own request.
TEST(OfferWall, AVideoAnsweredAtOnceLeavesTheNextLockFree) {
    struct AnswersAtOnce : tinsel::RecordingAdService {
        void show_rewarded(std::function<void(bool)> done) override {
            RecordingAdService::show_rewarded(std::move(done));
            finish_rewarded(false);
        }
    };
    ShellGame g(shell_fixtures(), {}, std::make_unique<AnswersAtOnce>());
    g.load(4);
    ask_video(g, "Dress3");
    ask_video(g, "Dress3");
    ask_video(g, "Dress2");
    EXPECT_EQ(g.ads->rewarded_count, 3);
    EXPECT_TRUE(locked(g, "Dress3"));
}

TEST(CPShow, EveryIntervalthAppearanceCountedAcrossAllCPShowsShowsThePromotion) {
    ShellGame g(shell_fixtures());
    g.load(5);
    // The panel goes off again so that the next call is a new appearance. active_self() reads the
    // promotion's own flag, which can still be checked afterwards.
    auto appear = [&](const char* panel) {
        g.obj(panel).set_active(true);
        g.obj(panel).set_active(false);
    };
    appear("Panel1");
    EXPECT_FALSE(g.obj("Promo1").active_self());
    appear("Panel2");
    EXPECT_FALSE(g.obj("Promo2").active_self());
    appear("Panel1");  // third appearance, whichever panel it is
    EXPECT_TRUE(g.obj("Promo1").active_self());
    EXPECT_EQ(ShowManager::Instance().counter, 0);
    appear("Panel1");
    EXPECT_FALSE(g.obj("Promo1").active_self()) << "the count starts again";
    // With the Panel1 appearance above, these two make three again, so the promotion falls to
    // Panel2.
    appear("Panel2");
    appear("Panel2");
    EXPECT_TRUE(g.obj("Promo2").active_self());

    // Interval 1 shows on every appearance; the counter lasts for the run, across scenes.
    for (int i = 0; i < 3; ++i) {
        g.obj("Every").set_active(false);
        g.obj("Promo3").set_active(false);
        g.obj("Every").set_active(true);
        EXPECT_TRUE(g.obj("Promo3").active_self());
    }
    // Interval 1 resets the count each time, so the loop leaves it at 0. One appearance before the
    // scene changes and one after give 2.
    appear("Panel1");
    g.load(0);
    g.load(5);
    appear("Panel1");
    EXPECT_EQ(ShowManager::Instance().counter, 2);
}

}  // namespace
