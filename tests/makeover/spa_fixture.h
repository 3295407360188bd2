#pragma once
#include <string>

#include "makeover/Christmas_Spa_Script.h"
#include "platform/game/game.h"

// The real spa scene (scene 3), driven frame by frame through normal pointer input.
struct SpaFixture {
    tinsel::Game game{[] {
        tinsel::GameConfig c;
        c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / "content";
        c.fresh = c.strict = c.quiet = true;
        c.seeded = true;
        c.seed = 7;
        return c;
    }()};
    Christmas_Spa_Script* spa = nullptr;

    SpaFixture() {
        game.scenes().load(3);
        frames(1);
        spa = game.scene().find_behaviour<Christmas_Spa_Script>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game.tick(1.0 / 60);
    }
    tinsel::SceneObject& obj(const std::string& path) {
        tinsel::SceneObject* o = game.scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    tinsel::Vec2 screen(tinsel::Vec2 world) { return game.input().world_to_screen(world, game.scene()); }
    void press(tinsel::Vec2 world) {
        game.input().push(tinsel::Input::Kind::Down, screen(world));
        frames(1);
    }
    void move(tinsel::Vec2 world) {
        game.input().push(tinsel::Input::Kind::Move, screen(world));
        frames(1);
    }
    void release() {
        game.input().push(tinsel::Input::Kind::Up, game.input().pointer_screen());
        frames(1);
    }
    /// Presses a tool at the centre of its hit box.
    void press_tool(const std::string& name) { press(obj(name).hitbox_rect().centre()); }
    /// Moves the pointer so the pressed tool's hit box centre lands on `world`, then lets the
    /// next frame's overlap pass (which runs before pointer events) see it there.
    void move_tip(const std::string& tool, tinsel::Vec2 world) {
        tinsel::Vec2 now = obj(tool).hitbox_rect().centre();
        move(game.input().pointer_world() + (world - now));
        frames(1);
    }
    /// Moves the pointer so the pressed tool's position lands on `world`.
    void move_tool(const std::string& tool, tinsel::Vec2 world) {
        tinsel::Vec2 now = obj(tool).position().xy();
        move(game.input().pointer_world() + (world - now));
    }
};
