/*
 * Follows a destination key from the button that writes it, through a loading screen, to the scene
 * it opens. The key travels in scene_name of the shared Christmas_GameManager instance; scene 2
 * serves one set of keys and scene 9 another. The scene_for tables are checked directly first,
 * then the routes are run on a copy of the content, either by stepping a ShellGame or by playing a
 * script. That copy is made once and shared by the Routes tests, so a test that changes a file in
 * it must put the file back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/driver/play.h"
#include "shell/Christmas_GameManager.h"
#include "shell/Christmas_Loading.h"
#include "shell/HM_Makeup_Loading.h"
#include "shell_game.h"

namespace fs = std::filesystem;

namespace {

// A result of -1 means the screen does not serve the key. Matching is exact: "Spa" and "spa " fail
// where "spa" gives 3, and "nail" and "nails" belong to different screens (4 and 16).
TEST(LoadingScreens, EachMapsExactlyItsOwnKeys) {
    struct Case {
        const char* key;
        int makeover, making;
    };
    const Case cases[] = {
        {"spa", 3, -1},      {"nail", 4, -1},      {"home", 1, -1},     {"kitchen", 8, -1},
        {"selection", 7, -1}, {"dressup", 6, -1},  {"makeup", 5, -1},   {"making", -1, 10},
        {"lipstick", -1, 14}, {"mascara", -1, 15}, {"nails", -1, 16},   {"blushon", -1, 12},
        {"eyeshade", -1, 13}, {"", -1, -1},        {"Spa", -1, -1},     {"spa ", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Christmas_Loading::scene_for(c.key), c.makeover) << '"' << c.key << '"';
        EXPECT_EQ(HM_Makeup_Loading::scene_for(c.key), c.making) << '"' << c.key << '"';
    }
}

// The real content with every scene that later work builds replaced by a marker scene, so the
// routes are checked whatever state those scenes are in.
class Routes : public ::testing::Test {
protected:
    // Runs once for the whole suite. The copy comes first, so that the marker scenes overwrite the
    // copied files and leave the real content untouched.
    static void SetUpTestSuite() {
        dir() = fs::temp_directory_path() / ("tinsel-routes-" + std::to_string(::getpid()));
        fs::remove_all(dir());
        fs::copy(real_content(), dir(), fs::copy_options::recursive);
        for (const char* name : {"Spa", "NailSalon", "Makeup", "Dressup", "DonutKitchen", "Market",
                                 "Blushon_Making", "EyeShade_Making", "Lipstick_Making", "Mascara_Making",
                                 "Nail_Polish_Making"}) {
            std::ofstream(dir() / "scenes" / (std::string(name) + ".json"))
                << R"({"objects": [{"name": "Main Camera", "camera": {}}, {"name": "Marker"}]})";
        }
    }
    static void TearDownTestSuite() { fs::remove_all(dir()); }
    // Returns a reference to a function-local static, so the setup can assign the path and the
    // tests read the same one later.
    static fs::path& dir() {
        static fs::path d;
        return d;
    }

    // Plays a script on the prepared content; returns its output, fails the test on a failure.
    static std::string play(const std::string& script) {
        tinsel::PlayOptions o;
        o.config.content_dir = dir();
        o.config.fresh = true;
        o.config.seed = 7;
        o.config.seeded = true;
        o.config.quiet = true;
        std::istringstream in(script);
        std::ostringstream out;
        int rc = tinsel::run_play(in, out, o);
        // The failure text carries the script and its output, since the reported line is here and
        // not in the calling test.
        EXPECT_EQ(rc, 0) << script << "\n---\n" << out.str();
        return out.str();
    }
};

TEST_F(Routes, EveryKeyThroughItsLoadingScreenOpensItsSceneAfterTheBarAndOneInterstitial) {
    struct Case {
        const char* key;
        int screen, target;
        double before;  // the screen is still up this long after it starts
    };
    const Case cases[] = {
        {"spa", 2, 3, 6.2},      {"nail", 2, 4, 6.2},      {"home", 2, 1, 6.2},    {"kitchen", 2, 8, 6.2},
        {"selection", 2, 7, 6.2}, {"dressup", 2, 6, 6.2},  {"makeup", 2, 5, 6.2},  {"making", 9, 10, 4.75},
        {"lipstick", 9, 14, 4.75}, {"mascara", 9, 15, 4.75}, {"nails", 9, 16, 4.75}, {"blushon", 9, 12, 4.75},
        {"eyeshade", 9, 13, 4.75},
    };
    // The scene must change within a 0.2 s window: "spa" is still on screen 2 after 6.2 s and in
    // scene 3 by 6.4 s; "making" leaves screen 9 between 4.75 s and 4.95 s.
    for (const Case& c : cases) {
        ShellGame g(dir());
        g.load(c.screen);
        // Written after load has already run a frame, so the screen has to pick the key up later
        // than its first frame.
        Christmas_GameManager::Instance().scene_name = c.key;
        g.run(c.before);
        EXPECT_EQ(g.scene(), c.screen) << c.key;
        EXPECT_EQ(g.ads->interstitial_count, 1) << c.key;
        g.run(0.2);
        EXPECT_EQ(g.scene(), c.target) << c.key;
        // Still one: the interstitial was counted while the screen was up, and the scene change
        // must not add a second.
        EXPECT_EQ(g.ads->interstitial_count, 1) << c.key;
        EXPECT_EQ(g.game->log().error_count(), 0) << c.key;
    }
}

TEST_F(Routes, AKeyTheScreenDoesNotServeLoadsNothingAndSaysSo) {
    // "nails" and "nail" are valid keys sent to the wrong screen; the empty key and "Spa" are
    // served by neither.
    const std::pair<const char*, int> cases[] = {{"nails", 2}, {"nail", 9}, {"", 2}, {"", 9}, {"Spa", 2}};
    for (auto [key, screen] : cases) {
        ShellGame g(dir());
        g.load(screen);
        Christmas_GameManager::Instance().scene_name = key;
        // Ten seconds is well past the 6.4 s by which a served key would have opened its scene.
        g.run(10);
        EXPECT_EQ(g.scene(), screen) << key;
        EXPECT_EQ(g.ads->interstitial_count, 1) << "the advert is still asked for";
        EXPECT_TRUE(g.game->log().contains("no scene for the destination key \"" + std::string(key) + "\""));
    }
}

TEST_F(Routes, ADestinationWhoseSceneFileIsMissingIsALoggedErrorAndTheScreenStays) {
    fs::path spa = dir() / "scenes" / "Spa.json";
    fs::path aside = dir() / "Spa.json.aside";
    // Later tests use the same copy, so the file is moved aside and moved back. The inner block
    // destroys the game before the file returns.
    fs::rename(spa, aside);
    {
        ShellGame g(dir());
        g.load(2);
        Christmas_GameManager::Instance().scene_name = "spa";
        g.run(7);
        EXPECT_EQ(g.scene(), 2);
        EXPECT_TRUE(g.game->log().contains("cannot load scene 3 \"Spa\""));
    }
    fs::rename(aside, spa);
}

TEST_F(Routes, SelectionButtonsWriteTheirKeysAndReachTheirGamesThroughTheRightScreen) {
    struct Case {
        const char* button;
        const char* key;
        int screen, target;
        double time;
    };
    const Case cases[] = {{"Spa_Button", "spa", 2, 3, 6.4},
                          {"Nail_Button", "nail", 2, 4, 6.4},
                          {"Kitchen_Button", "kitchen", 2, 8, 6.4},
                          {"Making_Button", "making", 9, 10, 4.9}};
    // The script expects "spa" in scene_name on arrival in scene 7, so the nail, kitchen and
    // making cases show that the button replaces the key.
    for (const Case& c : cases) {
        std::ostringstream s;
        s << "set consent 1\nstart\nwait 4\ntap Play_Button\nframes 1\nexpect scene == 7\nexpect state scene_name == spa\n"
          << "tap " << c.button << "\nframes 1\n"
          << "expect scene == " << c.screen << "\nexpect state scene_name == " << c.key << "\n"
          << "wait " << c.time << "\nexpect scene == " << c.target << "\n"
          << "expect ads.interstitial == 1\nexpect ads.banner == 1\nexpect ads.init == 1\nexpect log.errors == 0\n";
        play(s.str());
    }
    // Home goes straight back to scene 1 within a frame, with no loading screen and no
    // interstitial, and the banner count reaches 2 where the routes above end at 1.
    play("set consent 1\nstart\nwait 4\ntap Play_Button\nframes 1\ntap Home_Button\nframes 1\nexpect scene == 1\n"
         "expect ads.interstitial == 0\nexpect ads.banner == 2\n");
}

TEST_F(Routes, MakingSelectionOpensTheMarketForTheChosenKit) {
    // The change is delayed: scene 10 is still up three frames after the tap, and scene 11 follows
    // within another 0.2 s.
    play("load 10\ntap Lipstick_Button\nexpect state making_name == lipstick\nframes 3\nexpect scene == 10\n"
         "wait 0.2\nexpect scene == 11\nexpect ads.interstitial == 0\n");
    // The stored name need not match the button: EyeLash_Button writes "eyeshade".
    play("set eyelash1 1\nload 10\ntap EyeLash_Button\nwait 0.25\nexpect scene == 11\n"
         "expect state making_name == eyeshade\n");
}

}  // namespace
