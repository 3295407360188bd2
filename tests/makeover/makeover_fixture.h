#pragma once
#include "platform/overlay/gate.h"
#include <stdexcept>
#include <string>

#include "platform/input/scroll.h"
#include "../test_pages.h"
#include "platform/game/game.h"
#include "platform/scene/scene.h"
#include "platform/services/ads.h"
#include "platform/services/log.h"

// One of the real makeover scenes, driven frame by frame through normal pointer input.
struct MakeoverFixture {
    tinsel::Game game{[] {
        tinsel::GameConfig c;
        c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "content";
        c.fresh = c.strict = c.quiet = true;
        c.seeded = true;
        c.seed = 7;
        return c;
    }()};

    /// `setup` runs before the scene loads (stored settings, game state).
    template <class F = void (*)(tinsel::Game&)>
    explicit MakeoverFixture(
        int scene, F setup = [](tinsel::Game&) {}) {
        tinsel_test::give_test_pages(game);
        setup(game);
        game.scenes().load(scene);
        frames(1);
    }
    template <class T>
    T& script() {
        T* s = game.scene().find_behaviour<T>();
        if (!s) throw std::runtime_error("no game script");
        return *s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.tick(1.0 / 60);
    }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
    tinsel::SceneObject& obj(const std::string& path) {
        tinsel::SceneObject* o = game.scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    tinsel::Vec2 screen(tinsel::Vec2 world) { return game.input().world_to_screen(world, game.scene()); }
    tinsel::Vec2 screen_of(tinsel::SceneObject& o) {
        if (o.on_canvas()) return game.input().overlay_to_screen(tinsel::drawn_overlay_rect(o).centre());
        return screen(o.hitbox() ? o.hitbox_rect().centre() : o.position().xy());
    }
    void tap(const std::string& path) {
        tinsel::Vec2 p = screen_of(obj(path));
        game.input().push(tinsel::Input::Kind::Down, p);
        frames(1);
        game.input().push(tinsel::Input::Kind::Up, p);
        frames(1);
    }
    /// Plays the reward card a lock opened, once it has popped in: the video is asked for.
    void play_reward_card() {
        wait(0.4);
        tap("Reward_Play");
    }
    /// Passes the grown-ups' gate that a page button opened, with its own digits.
    void pass_gate() {
        for (int d : game.gate().answer()) tap(tinsel::ParentalGate::key_name(d));
    }
    void press(const std::string& path) {
        game.input().push(tinsel::Input::Kind::Down, screen_of(obj(path)));
        frames(1);
    }
    void move(tinsel::Vec2 world) {
        game.input().push(tinsel::Input::Kind::Move, screen(world));
        frames(1);
    }
    /// Moves the pointer so the held object's hit box centre lands on `world`; the next frame's
    /// overlap pass sees it there.
    void move_tip(const std::string& held, tinsel::Vec2 world) {
        tinsel::Vec2 now = obj(held).hitbox_rect().centre();
        move(game.input().pointer_world() + (world - now));
        frames(1);
    }
    void release() {
        game.input().push(tinsel::Input::Kind::Up, game.input().pointer_screen());
        frames(1);
    }
    tinsel::RecordingAdService& ads() { return dynamic_cast<tinsel::RecordingAdService&>(game.ads()); }
    double zoom() { return game.scene().camera_object()->camera()->zoom; }
    int errors() { return game.log().error_count(); }
};
