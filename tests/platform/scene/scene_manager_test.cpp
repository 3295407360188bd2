// The scene table and scene changes: when a load takes effect, what a scene change ends, what
// survives it, and what a missing or broken scene file does.
#include <gtest/gtest.h>

#include <variant>

#include "../runtime_fixture.h"
#include "probe.h"

using namespace tinsel;
using namespace tinsel::testing;

namespace {

// Asks for a scene load from inside a frame (its update), once.
class Loader : public Behaviour {
public:
    std::function<void(SceneManager&)> request;
    void update() override {
        // The exchange empties `request` before calling it, so later updates ask for nothing. The
        // function itself lives on as a temporary until the call returns.
        if (request) std::exchange(request, nullptr)(scenes());
    }
};

// Game scripts with tables: one declares scene 1 ("Second") by index, one "Named" by name.
class To_Second : public Loader {};
class To_Named : public Loader {};

// Starts a step script, a repeating call and a tween, and notes whether any of them ran later.
class Worker : public Behaviour {
public:
    // These counters are shared by all Workers and outlive a Game, so a test must zero them first
    // and then compare totals or differences.
    static inline int script_steps = 0, repeats = 0, tween_ends = 0;
    void start() override {
        start_script(work());
        invoke_repeating("tick", 0.1, 0.1, [] { ++repeats; });
        // The tween lasts 10 s, far longer than the test runs. A count in `tween_ends` would
        // therefore mean that a scene change completed the tween instead of dropping it.
        tweens().move_x(object(), 5, 10).on_complete([] { ++tween_ends; });
    }
    StepScript work() {
        // The loop has no exit of its own, so the script stops only when something outside ends
        // it, which is what the scene change has to do.
        for (;;) {
            co_await wait(0.05);
            ++script_steps;
        }
    }
};

}  // namespace

TINSEL_BEHAVIOUR(To_Second, t) { t.loads({1}); }
TINSEL_BEHAVIOUR(To_Named, t) { t.loads_named({"Named"}); }

TEST(SceneTable, RealTableListsTheSeventeenIndexedScenesInOrder) {
    Content content;
    content.set_root(std::filesystem::path(TINSEL_SOURCE_DIR) / "content");
    Log log;
    log.set_quiet(true);
    auto table = content.read_scene_table(log);
    // This one is an ASSERT because the checks below index up to 16 and would read past the end of
    // a shorter table.
    ASSERT_EQ(table.size(), 17u);
    EXPECT_EQ(table[0], "Splash");
    EXPECT_EQ(table[1], "Christmas_MainMenu");
    EXPECT_EQ(table[8], "DonutKitchen");
    EXPECT_EQ(table[11], "Market");
    EXPECT_EQ(table[16], "Nail_Polish_Making");
    EXPECT_EQ(log.error_count(), 0);
}

TEST(SceneLoading, LoadsByIndexOrNameAtTheStartOfTheNextFrame) {
    using Request = std::variant<int, std::string>;
    struct Case {
        Request request;
        const char* name;
        // The expected index is -1 for a scene that is loaded by name and has no place in the
        // table, such as "Named".
        int index;
        const char* marker;
    };
    const Case cases[] = {
        {0, "Basic", 0, "Box"},
        {1, "Second", 1, "Marker"},
        {std::string("Second"), "Second", 1, "Marker"},  // a name in the table keeps its index
        {std::string("Named"), "Named", -1, "NamedMarker"},
    };
    for (const Case& k : cases) {
        Game game(fixture_config());
        Scene& s = fresh_scene(game, "Start");
        // The lambda holds `k` by reference and runs inside the first run_frames below, while `k`
        // is still alive. The visit picks the int or the string overload of load() from what the
        // variant holds.
        s.create("Host").add_behaviour<Loader>().request = [&](SceneManager& m) {
            std::visit([&](auto& r) { m.load(r); }, k.request);
        };
        // The update that asks comes after this frame's load phase, so "Start" must still be the
        // scene when the frame ends. The second frame makes the change.
        run_frames(game, 1);
        EXPECT_EQ(game.scene().name(), "Start") << k.name << ": not in the frame that asked";
        run_frames(game, 1);
        EXPECT_EQ(game.scene().name(), k.name);
        EXPECT_EQ(game.scenes().current_name(), k.name);
        EXPECT_EQ(game.scenes().current_index(), k.index) << k.name;
        EXPECT_NE(game.scene().find(k.marker), nullptr) << k.name;
        EXPECT_EQ(game.log().error_count(), 0) << k.name;
    }
}

TEST(SceneLoading, SceneFileSetsTheWorldHalfHeight) {
    Game game(fixture_config());
    game.scenes().load("Named");
    // One frame is enough here because the request is made between frames, so the next frame's
    // load phase already finds it.
    run_frames(game, 1);
    EXPECT_EQ(game.scene().base_half_height(), 5);
    game.scenes().load(1);
    run_frames(game, 1);
    EXPECT_EQ(game.scene().base_half_height(), 3.2);
}

TEST(SceneLoading, LastRequestOfAFrameWinsAndReloadRestartsTheScene) {
    Game game(fixture_config());
    game.scenes().load(0);
    game.scenes().load("Named");
    game.scenes().load(1);
    run_frames(game, 1);
    EXPECT_EQ(game.scene().name(), "Second");
    // A handle is kept and not a pointer, because the reload frees this Marker. The new scene has
    // another object of the same name, and only the handle can tell that the old one is gone.
    ObjectHandle old_marker = game.scene().find("Marker")->handle();
    game.scenes().reload();
    run_frames(game, 1);
    EXPECT_EQ(game.scene().name(), "Second");
    EXPECT_EQ(old_marker.get(), nullptr);
    EXPECT_NE(game.scene().find("Marker"), nullptr);
}

TEST(SceneLoading, LeavingASceneEndsScriptsRepeatingCallsTweensAndObjectsButNotSurvivors) {
    Game game(fixture_config());
    Probe::journal().clear();
    Worker::script_steps = Worker::repeats = Worker::tween_ends = 0;
    auto scene = std::make_unique<Scene>(game, "Old", -1);
    SceneObject& worker = scene->create("Worker");
    worker.attach_behaviour(std::make_unique<Worker>(), false);
    worker.attach_behaviour(Registry::instance().make("Probe"), false);
    SceneObject& keeper = scene->create("Keeper");
    keeper.set_survives(true);
    keeper.attach_behaviour(std::make_unique<Worker>(), false);
    // The child is not marked as a survivor itself. It has to come along because its parent does,
    // which the look-up of "Keeper/Keeper child" checks later.
    scene->create("Keeper child", &keeper);
    game.install_scene(std::move(scene));
    run_frames(game, 12);  // 0.2 s: everything has run at least once
    ASSERT_GT(Worker::script_steps, 0);
    ASSERT_GT(Worker::repeats, 0);
    // Two Workers are alive, each with one script and one repeating call. The counts fall to one
    // each once the scene that owned the first Worker is left.
    EXPECT_EQ(game.scheduler().script_count(), 2u);
    EXPECT_EQ(game.scheduler().repeating_count(), 2u);
    ObjectHandle worker_handle = worker.handle();
    ObjectHandle keeper_handle = keeper.handle();

    game.scenes().load("Second");
    run_frames(game, 1);
    EXPECT_EQ(worker_handle.get(), nullptr);
    EXPECT_EQ(Probe::journal().back(), "Worker.destroy");
    ASSERT_EQ(keeper_handle.get(), &keeper) << "a survivor keeps its identity";
    EXPECT_EQ(game.scene().roots().front().get(), &keeper) << "survivors come first";
    EXPECT_NE(game.scene().find("Keeper/Keeper child"), nullptr);
    EXPECT_EQ(keeper.scene(), &game.scene());
    // The survivor's script and repeating call go on; the old scene's are gone.
    EXPECT_EQ(game.scheduler().script_count(), 1u);
    EXPECT_EQ(game.scheduler().repeating_count(), 1u);
    // Even the survivor's tween is dropped. Tweens are held by the scene, while scripts and
    // repeating calls sit in the game's scheduler and can outlast it.
    EXPECT_EQ(game.scene().tweens().size(), 0u);
    // Only differences from here on count. Sixty frames are 1 s, so one Worker gives 1 / 0.05 = 20
    // steps and 1 / 0.1 = 10 repeats. A leftover script from the old scene would double the steps
    // to 40.
    int steps = Worker::script_steps, repeats = Worker::repeats;
    run_frames(game, 60);
    EXPECT_EQ(Worker::script_steps - steps, 20) << "only the survivor's script steps, every 0.05 s";
    EXPECT_EQ(Worker::repeats - repeats, 10);
    EXPECT_EQ(Worker::tween_ends, 0);
}

// The reader hands its name index to the scene; survivors come first in file order, so their
// names win over the file's, and the index follows objects going.
TEST(SceneLoading, NamesAreFoundFirstInFileOrderSurvivorsFirst) {
    Game game(fixture_config());
    auto scene = std::make_unique<Scene>(game, "Old", -1);
    SceneObject& keeper = scene->create("Keeper");
    keeper.set_survives(true);
    // This child of the survivor has the same name as a root object in the "Second" file, so the
    // two compete for the look-up of "Marker".
    SceneObject& kept_marker = scene->create("Marker", &keeper);
    game.install_scene(std::move(scene));
    run_frames(game, 1);
    game.scenes().load("Second");
    run_frames(game, 1);
    ASSERT_EQ(game.scene().name(), "Second");
    // Repeated asking matters because later look-ups may be answered from the name index and not
    // by walking the tree. Both ways must give the same object.
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(game.scene().find("Marker"), &kept_marker) << "ask " << ask;
    EXPECT_EQ(game.scene().find("Keeper"), &keeper);
    // Survivors are placed before the file's roots, so the last root is the Marker that came from
    // the file.
    SceneObject* file_marker = game.scene().roots().back().get();
    ASSERT_EQ(file_marker->name(), "Marker");
    game.scene().destroy(kept_marker);
    // The frame frees the destroyed object. An index that still pointed to it would now hand out
    // dead memory, and the file's Marker has to take over the name.
    run_frames(game, 1);
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(game.scene().find("Marker"), file_marker) << "ask " << ask;
    file_marker->set_name("Renamed");
    EXPECT_EQ(game.scene().find("Marker"), nullptr);
    EXPECT_EQ(game.scene().find("Renamed"), file_marker);
}

TEST(SceneLoading, MissingOrBrokenSceneIsALoggedErrorAndPlayGoesOn) {
    struct Case {
        std::function<void(SceneManager&)> request;
        const char* content;
        const char* logged;
    };
    // The cases cover a table entry with no file, an unknown name, indices beyond both ends of the
    // table, a name containing a path, text that does not parse, and JSON whose top level is not
    // an object.
    const Case cases[] = {
        {[](SceneManager& m) { m.load(2); }, "runtime", "cannot load scene 2 \"Lost\": no scene file"},
        {[](SceneManager& m) { m.load(std::string("Nowhere")); }, "runtime", "cannot load scene \"Nowhere\": no scene file"},
        {[](SceneManager& m) { m.load(42); }, "runtime", "no scene at index 42 in the scene table"},
        {[](SceneManager& m) { m.load(-1); }, "runtime", "no scene at index -1"},
        {[](SceneManager& m) { m.load(std::string("../runtime/scenes/Basic")); }, "runtime", "no scene file"},
        {[](SceneManager& m) { m.load(std::string("Malformed")); }, "runtime/broken", "Malformed.json"},
        {[](SceneManager& m) { m.load(std::string("NotAnObject")); }, "runtime/broken", "a scene file is a JSON object"},
    };
    for (const Case& k : cases) {
        Game game(fixture_config(k.content));
        fresh_scene(game, "Here").create("Stay");
        k.request(game.scenes());
        // The first frame handles the failed request and the second shows that the game still runs
        // after it.
        run_frames(game, 2);
        // The old scene must stay whole, so a load has to fail before anything of the current
        // scene is torn down.
        EXPECT_EQ(game.scene().name(), "Here") << k.logged;
        EXPECT_NE(game.scene().find("Stay"), nullptr);
        // The last log entry is printed to help with a failure. The empty check is needed because
        // back() on an empty list is undefined.
        EXPECT_TRUE(game.log().contains(k.logged)) << k.logged << "\n"
                                                  << (game.log().entries().empty() ? "" : game.log().entries().back().text);
    }
}

// A scene change game code asks for must go where a script of the scene declares, or the window
// cannot have it ready: it is still made, and logged as an error (a failure in strict runs).
TEST(SceneLoading, AChangeNoScriptDeclaresIsLogged) {
    struct Case {
        bool named_script;  // To_Named, else To_Second
        const char* to;
        bool in_frame;      // asked by the script, else by a driver between frames
        bool logged;
    };
    const Case cases[] = {
        {false, "Second", true, false},
        {true, "Named", true, false},
        {false, "Named", true, true},
        {true, "Second", true, true},
        {false, "Named", false, false},
    };
    for (const Case& k : cases) {
        Game game(fixture_config());
        Scene& s = fresh_scene(game, "Start");
        SceneObject& host = s.create("Host");
        Loader& loader = k.named_script ? static_cast<Loader&>(host.add_behaviour<To_Named>())
                                        : static_cast<Loader&>(host.add_behaviour<To_Second>());
        const std::string to = k.to;
        if (k.in_frame) loader.request = [to](SceneManager& m) { m.load(to); };
        else game.scenes().load(to);
        run_frames(game, 2);
        EXPECT_EQ(game.scene().name(), to);
        const std::string want = std::string(undeclared_change_prefix) + "scene \"Start\" loads \"" + to + "\"";
        int found = 0;
        for (const auto& e : game.log().entries()) found += e.text.starts_with(want);
        EXPECT_EQ(found, k.logged ? 1 : 0) << k.to << " from " << (k.named_script ? "To_Named" : "To_Second");
        EXPECT_EQ(game.log().error_count(), k.logged ? 1 : 0);
    }
}
