#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/overlay/gate.h"
#include "platform/input/scroll.h"
#include "../test_pages.h"
#include "platform/game/game.h"

// A headless game for the shell's tests, with recording ads and pages, stepped at 60 Hz.
struct ShellGame {
    explicit ShellGame(const std::filesystem::path& content, std::filesystem::path data_dir = {},
                       std::unique_ptr<tinsel::RecordingAdService> a = nullptr) {
        tinsel::GameConfig c;
        c.content_dir = content;
        c.data_dir = std::move(data_dir);
        c.fresh = c.data_dir.empty();
        c.strict = true;
        c.quiet = true;
        c.seed = 7;
        c.seeded = true;
        if (!a) a = std::make_unique<tinsel::RecordingAdService>();
        auto p = std::make_unique<tinsel::RecordingPageOpener>();
        ads = a.get();
        pages = p.get();
        game = std::make_unique<tinsel::Game>(c, std::move(a), std::move(p));
        game->input().set_viewport(1280, 720);
        tinsel_test::give_test_pages(*game);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->tick(1.0 / 60.0);
    }
    // Adding 0.5 rounds to the nearest frame: 0.2 s is 12 frames, even if the product falls just
    // under 12.
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    void load(int index) {
        game->scenes().load(index);
        frames(1);
    }
    int scene() const { return game->scenes().current_index(); }

    tinsel::SceneObject& obj(const std::string& path) {
        tinsel::SceneObject* o = game->scene().find(path);
        // Throwing names the missing object and ends the test, where a null would be dereferenced
        // by the callers.
        if (!o) throw std::runtime_error("no object " + path + " in " + game->scene().name());
        return *o;
    }
    std::string sprite(const std::string& path) { return obj(path).sprite()->sprite_name(); }

    // Pointer gestures in world units, through the normal input path.
    void press(tinsel::Vec2 world) { push(tinsel::Input::Kind::Down, world); }
    void move(tinsel::Vec2 world) { push(tinsel::Input::Kind::Move, world); }
    void release(tinsel::Vec2 world) { push(tinsel::Input::Kind::Up, world); }
    void tap(const std::string& path) {
        tinsel::SceneObject& o = obj(path);
        // An object's hitbox can sit away from its position, so the hitbox centre is preferred
        // when there is one.
        tinsel::Vec2 at = o.hitbox() ? o.hitbox_rect().centre() : o.position().xy();
        press(at);
        release(at);
    }

    // A tap on an overlay control, at the centre of where it is drawn.
    void tap_control(const std::string& path) {
        tinsel::Vec2 at = game->input().overlay_to_screen(tinsel::drawn_overlay_rect(obj(path)).centre());
        game->input().push(tinsel::Input::Kind::Down, at);
        frames(1);
        game->input().push(tinsel::Input::Kind::Up, at);
        frames(1);
    }
    // Answers the open gate with its digits, or with a wrong first one.
    void answer_gate(bool right) {
        // A grown-up waits for the question (after a wrong answer it comes a few seconds later).
        for (int i = 0; i < 61 * 60 && game->gate().is_open() && !game->gate().asking(); ++i) frames(1);
        auto digits = game->gate().answer();
        if (!right) digits[0] = (digits[0] + 1) % 10;
        for (int d : digits) tap_control(tinsel::ParentalGate::key_name(d));
    }

    std::unique_ptr<tinsel::Game> game;
    tinsel::RecordingAdService* ads = nullptr;
    tinsel::RecordingPageOpener* pages = nullptr;

private:
    void push(tinsel::Input::Kind kind, tinsel::Vec2 world) {
        game->input().push(kind, game->input().world_to_screen(world, game->scene()));
        // Ticking after each event puts a press and its release in separate frames.
        frames(1);
    }
};

inline std::filesystem::path shell_fixtures() {
    return std::filesystem::path(TINSEL_SOURCE_DIR) / "tests/fixtures/shell";
}
inline std::filesystem::path real_content() { return std::filesystem::path(TINSEL_SOURCE_DIR) / "content"; }
