// A window session recorded with the session recorder replays headless to the same state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/driver/dump.h"
#include "platform/driver/play.h"
#include "platform/driver/record.h"
#include "platform/overlay/gate.h"
#include "platform/input/scroll.h"
#include "platform/sdl/window.h"
#include "platform/game/game.h"

namespace tinsel {
namespace {

namespace fs = std::filesystem;

// Drives a scripted player through a real window loop while a recorder writes the session to a
// file, then feeds that file to the headless player and compares the two state dumps as text. The
// player runs before each pass of the loop and pushes SDL mouse events, so its input takes the
// same route as a real mouse. Both runs must share content, seed and page addresses; the last two
// reach the replay through the recording. A second test covers recordings that cannot be opened.
fs::path temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "tinsel-record-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the writable buffer; the returned path holds its
    // own copy before pattern goes away.
    return mkdtemp(pattern.data());
}

// The seed must equal the one given to the recorder, or the replay would draw other random numbers
// than the window run did.
GameConfig real_content(std::uint64_t seed) {
    GameConfig c;
    c.content_dir = fs::path(TINSEL_SOURCE_DIR) / "content";
    c.fresh = true;
    c.quiet = true;
    c.strict = true;
    c.seed = seed;
    c.seeded = true;
    return c;
}

// SDL_Event is a union, so just the member that matches the type is filled in. Coordinates are cut
// to whole pixels, and held matters for motion alone.
void push_mouse(Uint32 type, Vec2 at, bool held) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
    }
    SDL_PushEvent(&e);
}

// Plays the first minute of a first run as a parent and child would, reacting to what the game
// shows (the number of steps per pass of the window loop follows real time, so no fixed plan).
struct Player {
    Game& game;
    int step = 0;
    int wait = 0;           // passes to let go by before the next action
    bool release_next = false;
    Vec2 at{};
    std::vector<int> keys{};  // the gate's digits still to tap

    // Canvas objects are measured in overlay units and the rest in world units, so each takes its
    // own mapping to the screen. A missing object gives (-1, -1), a point outside the window,
    // instead of a crash.
    Vec2 point_of(const char* name) {
        SceneObject* o = game.scene().find(name);
        if (!o) return {-1, -1};
        Input& in = game.input();
        if (o->on_canvas()) return in.overlay_to_screen(drawn_overlay_rect(*o).centre());
        return in.world_to_screen(o->hitbox() ? o->hitbox_rect().centre() : o->position().xy(), game.scene());
    }
    // Sends the press alone; the next pass sends the release at the same point, so the game can
    // see the button held in between.
    void click(const char* name, int then_wait) {
        at = point_of(name);
        push_mouse(SDL_MOUSEBUTTONDOWN, at, false);
        release_next = true;
        wait = then_wait;
        ++step;
    }
    void operator()(int /*pass*/) {
        if (release_next) {
            push_mouse(SDL_MOUSEBUTTONUP, at, false);
            release_next = false;
            return;
        }
        // The release pass returns before this countdown, so a wait of 3 means press, release, two
        // idle passes, then the next action.
        if (wait > 0 && --wait > 0) return;
        const int scene = game.scenes().current_index();
        switch (step) {
            case 0:
                if (scene == 0 && game.frame() > 20) click("Agree_Button", 5);
                break;
            case 1:  // the menu, once its buttons have slid in
                if (scene == 1 && game.scene().find("More_Games") && game.scene().find("More_Games")->local_position().y > -2.5)
                    click("Music_Switch", 3);
                break;
            case 2: click("More_Games", 3); break;
            case 3:
                if (!game.gate().is_open()) break;
                keys.assign(game.gate().answer().begin(), game.gate().answer().end());
                ++step;
                break;
            case 4:
                if (keys.empty()) {
                    ++step;
                    break;
                }
                // click() moves step on by one and the decrement below takes it back, so each
                // digit returns to this case until keys is empty.
                click(ParentalGate::key_name(keys.front()).c_str(), 2);
                keys.erase(keys.begin());
                --step;  // stay here until every digit is in
                break;
            case 5: {
                // A child's scribble across the menu: press, wander, let go somewhere else.
                at = point_of("Title");
                push_mouse(SDL_MOUSEBUTTONDOWN, at, false);
                // The moves run from (13, 7) to (52, 28) past the press point; at is changed after
                // them, so the release lands at (60, 30).
                for (int i = 1; i <= 4; ++i) push_mouse(SDL_MOUSEMOTION, at + Vec2{13.0 * i, 7.0 * i}, true);
                at = at + Vec2{60, 30};
                release_next = true;
                wait = 4;
                ++step;
                break;
            }
            case 6: click("Play_Button", 30); break;
            default: {
                // Step stays at 7 from here on, so a quit is pushed on every further pass until
                // the loop ends.
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        }
    }
};

TEST(Record, AWindowSessionReplaysHeadlessToTheSameState) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path dir = temp_dir();
    const fs::path recording = dir / "session.play";
    std::string error;
    auto recorder = SessionRecorder::open(recording, &error);
    ASSERT_TRUE(recorder) << error;
    recorder->set_seed(11);

    Game game(real_content(11));
    // A packager's developer page: its button shows, and the recording carries the address.
    ASSERT_TRUE(game.page_addresses().set("developer", "https://tinsel.example/developer"));
    recorder->set_pages(game.page_addresses().all());
    game.scenes().load(0);
    Player player{game};
    WindowOptions options;
    // Bounds the session when a step waits for something that does not come; the check on
    // player.step then reports the stall.
    options.max_frames = 3000;
    options.recorder = recorder.get();
    options.before_frame = [&](int pass) { player(pass); };
    const int rc = run_window(game, &error, options);
    // Done before the skip and the asserts, which return early, so the variable is cleared on
    // those paths too.
    unsetenv("SDL_VIDEODRIVER");
    if (rc == window_no_display) GTEST_SKIP() << "the SDL dummy video driver is not available: " << error;
    ASSERT_EQ(rc, 0) << error;
    ASSERT_GE(player.step, 7) << "the session did not get through its plan";
    ASSERT_EQ(game.scenes().current_index(), 7);
    EXPECT_EQ(game.settings().get_int("consent"), 1);
    EXPECT_EQ(game.settings().get_int("music_off"), 1);
    const std::string window_state = state_dump(game);

    // Replay the file as written, then dump the state it reached.
    std::ifstream in(recording);
    // The recorder is still alive here, so this read relies on the session having reached the file
    // by the time run_window returns.
    std::stringstream script;
    script << in.rdbuf();
    const std::string text = script.str();
    EXPECT_NE(text.find("seed 11\n"), std::string::npos);
    EXPECT_NE(text.find("page developer https://tinsel.example/developer\n"), std::string::npos);
    EXPECT_NE(text.find("pointer down"), std::string::npos);
    EXPECT_NE(text.find("pointer move"), std::string::npos);
    // Inserting an empty file would set the fail bit, so the flags are reset before more is
    // written. The new commands land after the recording, while reading still starts at its first
    // line.
    script.clear();
    script << "expect pages == 1\nexpect setting music_off == 1\ndump " << (dir / "replay.txt").string() << "\n";
    // No seed or page address is set here: the replay has to take both from the script.
    PlayOptions play;
    play.config.content_dir = fs::path(TINSEL_SOURCE_DIR) / "content";
    play.config.fresh = true;
    play.config.quiet = true;
    std::ostringstream out;
    EXPECT_EQ(run_play(script, out, play), 0) << out.str();
    std::ifstream replay(dir / "replay.txt");
    std::stringstream replay_state;
    replay_state << replay.rdbuf();
    EXPECT_EQ(replay_state.str(), window_state);
    // The recording and the replayed dump stay on disk after a failed check, so they can be
    // compared by hand.
    if (!HasFailure()) fs::remove_all(dir);
}

// Two ways to fail: a file in a folder that does not exist, and a path that is itself a folder.
// Both must give null and a message at once, not after a session has been played.
TEST(Record, ARecordingToAPlaceThatCannotBeWrittenSaysSoAtOnce) {
    std::string error;
    EXPECT_EQ(SessionRecorder::open("/nonexistent-folder/session.play", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(SessionRecorder::open(fs::temp_directory_path(), &error), nullptr);
    EXPECT_NE(error.find("folder"), std::string::npos);
}

}  // namespace
}  // namespace tinsel
