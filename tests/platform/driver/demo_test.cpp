// The self-playing demo: its name patterns, and that a game it cannot finish through the game's
// own controls fails the run (the real content, with one control broken in a copy).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/driver/demo.h"
#include "platform/services/ads.h"
#include "platform/services/pages.h"

using namespace tinsel;
namespace fs = std::filesystem;

namespace {

struct DemoRun {
    int rc;
    std::string out;
};

DemoRun run_demo(const fs::path& content, std::vector<std::string> only) {
    DemoOptions o;
    o.config.content_dir = content;
    o.config.fresh = true;
    o.config.quiet = true;
    o.config.seed = 7;
    o.config.seeded = true;
    o.only = std::move(only);
    std::ostringstream out;
    int rc = run_demo_once(o, out);
    return {rc, out.str()};
}

const fs::path real_content = fs::path(TINSEL_SOURCE_DIR) / "content";

// A copy of the content with `edit` applied to the object named `name` in one scene file.
struct BrokenContent {
    fs::path dir;
    BrokenContent(const std::string& scene, const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
        dir = fs::temp_directory_path() / ("tinsel_demo_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::copy(real_content, dir, fs::copy_options::recursive);
        const fs::path file = dir / "scenes" / (scene + ".json");
        nlohmann::json j = nlohmann::json::parse(std::ifstream(file));
        int found = 0;
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& o) {
            if (o.is_object()) {
                if (o.contains("name") && o["name"] == name) {
                    edit(o);
                    ++found;
                }
                for (auto it = o.begin(); it != o.end(); ++it) walk(*it);
            } else if (o.is_array()) {
                for (auto& v : o) walk(v);
            }
        };
        walk(j);
        EXPECT_EQ(found, 1) << name;
        std::ofstream(file) << j.dump(1);
    }
    ~BrokenContent() { fs::remove_all(dir); }
};

}  // namespace

TEST(Demo, NamePatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"Soap", "Soap", true},           {"Soap", "Soap_Button", false},
        {"*_Button*", "Next_Button1", true}, {"*_Button*", "Up", false},
        {"Pimple?", "Pimple3", true},     {"Pimple?", "Pimple_Remover", false},
        {"Pimple?_Ind", "Pimple3_Ind", true}, {"*Lock-donut*", "Grill3Lock-donut_Buy", true},
        {"*", "", true},                  {"?", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(name_matches(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Demo, EveryTableRegistersOnceAndNamesItsWayOut) {
    std::vector<std::string> scenes;
    for (const DemoTable& t : demo_tables()) {
        EXPECT_EQ(std::count(scenes.begin(), scenes.end(), t.scene), 0) << t.scene << " has two tables";
        scenes.push_back(t.scene);
        if (!t.game.empty()) {
            EXPECT_FALSE(t.finish.empty()) << t.scene;
            EXPECT_FALSE(t.next.empty()) << t.scene;
        }
    }
}

TEST(Demo, FinishesTheSpaThroughItsOwnControls) {
    DemoRun r = run_demo(real_content, {"spa"});
    EXPECT_EQ(r.rc, 0) << r.out;
    EXPECT_NE(r.out.find("spa            finished"), std::string::npos) << r.out;
}

// A control the game can no longer be played through: the demo says which game it could not
// finish and the run fails.
TEST(Demo, AGameThatCannotBeFinishedFailsTheRun) {
    struct Case {
        const char* game;
        const char* scene;
        const char* object;
        std::function<void(nlohmann::json&)> edit;
    } cases[] = {
        {"spa", "Spa", "Next_Button", [](nlohmann::json& o) { o["button"]["onClick"] = nlohmann::json::array(); }},
        // The curtain never rises: no step button is ever lit.
        {"spa", "Spa", "Up", [](nlohmann::json& o) { o["button"]["onClick"] = nlohmann::json::array(); }},
        // The makeup table in the middle of the makeover never lets the child on to the dress-up.
        {"makeover", "Makeup", "Next", [](nlohmann::json& o) { o["button"]["onClick"] = nlohmann::json::array(); }},
    };
    for (const auto& c : cases) {
        BrokenContent broken(c.scene, c.object, c.edit);
        DemoRun r = run_demo(broken.dir, {c.game});
        EXPECT_EQ(r.rc, 1) << c.object << "\n" << r.out;
        std::string line = c.game;
        line.resize(14, ' ');  // as the run's report lines up its games
        EXPECT_NE(r.out.find(line + " NOT finished"), std::string::npos) << c.object << "\n" << r.out;
        EXPECT_NE(r.out.find("demo: FAILED"), std::string::npos) << r.out;
    }
}

TEST(Demo, AnUnknownGameIsNamedWithTheGamesThereAre) {
    DemoRun r = run_demo(real_content, {"rocket"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.out.find("no game \"rocket\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("spa"), std::string::npos) << r.out;
}

// A game reached only through a chain is played with the games before it.
TEST(Demo, AChainedGameIsPlayedWithTheGamesBeforeIt) {
    DemoRun r = run_demo(real_content, {"mascara"});
    EXPECT_EQ(r.rc, 0) << r.out;
    const auto lipstick = r.out.find("lipstick       finished"), mascara = r.out.find("mascara        finished");
    ASSERT_NE(lipstick, std::string::npos) << r.out;
    ASSERT_NE(mascara, std::string::npos) << r.out;
    EXPECT_LT(lipstick, mascara) << r.out;
    EXPECT_EQ(r.out.find("nails"), std::string::npos) << r.out;
}

namespace {

// A window-style run of the demo (endless rounds) on the real content, headless: the game, the
// errors it logs, and one step of demo and game per frame (videos watched to the end).
struct WindowRounds {
    explicit WindowRounds(std::uint64_t seed) : game(config(seed), make_ads(), std::make_unique<RecordingPageOpener>()) {
        game.input().set_viewport(1280, 720);
        game.log().set_silent(true);
        game.log().on_write = [this](const Log::Entry& e) {
            if (e.level == Log::Level::Error) errors.push_back(e.text);
        };
    }
    ~WindowRounds() { game.log().on_write = nullptr; }

    /// Plays until the demo has `results` results, or `minutes` of game time have passed.
    void play(Demo& demo, std::size_t results, int minutes, const std::function<void()>& each_frame = {}) {
        game.scenes().load(0);
        const Demo::Send send = [&](Input::Kind kind, Vec2 at) { game.input().push(kind, at); };
        for (long long frame = 0; frame < 60LL * 60 * minutes && demo.results().size() < results; ++frame) {
            if (recorded->rewarded_pending()) recorded->finish_rewarded(true);
            demo.before_tick(send);
            game.tick(1.0 / 60);
            if (each_frame) each_frame();
        }
    }

    static GameConfig config(std::uint64_t seed) {
        GameConfig c;
        c.content_dir = real_content;
        c.fresh = true;
        c.quiet = true;
        c.strict = true;
        c.seed = seed;
        c.seeded = true;
        return c;
    }
    std::unique_ptr<RecordingAdService> make_ads() {
        auto ads = std::make_unique<RecordingAdService>();
        recorded = ads.get();
        return ads;
    }

    RecordingAdService* recorded = nullptr;
    Game game;
    std::vector<std::string> errors;
};

}  // namespace

// The window's endless rounds: the making chain ends back at the game selection, so the next
// round starts it again from the making selection, every kit now unlocked.
TEST(Demo, TheWindowsRoundsGoOnThroughTheMakingChain) {
    WindowRounds run(3);
    Demo demo(run.game, 3, {"eyeshade"}, false);
    const std::vector<std::string> chain{"lipstick", "mascara", "nails", "blushon", "eyeshade"};
    EXPECT_EQ(demo.games(), chain);
    run.play(demo, 7, 15);
    ASSERT_EQ(demo.results().size(), 7u);
    for (std::size_t i = 0; i < demo.results().size(); ++i) {
        EXPECT_EQ(demo.results()[i].game, chain[i % chain.size()]);
        EXPECT_TRUE(demo.results()[i].finished) << demo.results()[i].game << ": " << demo.results()[i].why;
    }
    EXPECT_FALSE(demo.done());
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
}

// The window's endless rounds: the kitchen family is reached through the hub's kitchens door once
// the hub's own games are played, and its main menu's home leads back to the hub for the next
// round. The app is started once; the demo loads no scene itself.
TEST(Demo, TheWindowsRoundsGoThroughTheKitchensDoorAndHomeAgain) {
    WindowRounds run(7);
    Demo demo(run.game, 7, {"spa", "pizza"}, false);
    std::vector<std::string> roads;  // each change into or out of the kitchen family, and each splash
    std::string was;
    run.play(demo, 3, 20, [&] {
        const std::string now = run.game.scenes().current_name();
        if (now != was && (now == "Splash" || now == "KitchenSplash" || was == "MainMenu"))
            roads.push_back(was + ">" + now);
        was = now;
    });
    ASSERT_EQ(demo.results().size(), 3u);
    const char* played[] = {"spa", "pizza", "spa"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(demo.results()[i].game, played[i]);
        EXPECT_TRUE(demo.results()[i].finished) << demo.results()[i].why;
    }
    EXPECT_EQ(roads, (std::vector<std::string>{">Splash", "Selection>KitchenSplash", "MainMenu>SelectionBurger",
                                               "MainMenu>Christmas_Loading"}));
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    EXPECT_FALSE(demo.done());
}
