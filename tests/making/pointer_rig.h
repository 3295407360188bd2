/*
 * Lets a test play a scene by presses, moves and releases given in world coordinates. Each of
 * these pushes one pointer event and then ticks once, so the game has dealt with it on return. The
 * conversion to screen pixels uses the current scene, so load() comes first.
 */
#pragma once
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/game/game.h"
#include "platform/scene/scene_object.h"

// A headless game from a content folder of the source tree, stepped at 60 Hz and played
// through the normal pointer input in world units.
class PointerRig {
public:
    explicit PointerRig(const std::string& content) {
        tinsel::GameConfig c;
        c.content_dir = std::filesystem::path(TINSEL_SOURCE_DIR) / content;
        c.fresh = c.quiet = c.strict = true;
        game_ = std::make_unique<tinsel::Game>(c);
        game_->input().set_viewport(1280, 720);
    }

    tinsel::Game& game() { return *game_; }
    tinsel::SceneObject& o(const std::string& path) {
        tinsel::SceneObject* found = game_->scene().find(path);
        if (!found) throw std::runtime_error("scene has no " + path);
        return *found;
    }
    // The switch happens during a tick, so frames must be at least 1 before o() can see the new
    // scene.
    void load(const std::string& scene, int frames) {
        game_->scenes().load(scene);
        tick(frames);
    }

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) game_->tick(1.0 / 60);
    }
    void wait(double seconds) { tick(static_cast<int>(seconds * 60 + 0.5)); }
    tinsel::Vec2 screen(tinsel::Vec2 world) { return game_->input().world_to_screen(world, game_->scene()); }
    void press(tinsel::Vec2 world) {
        game_->input().push(tinsel::Input::Kind::Down, screen(world));
        tick();
    }
    void move(tinsel::Vec2 world) {
        game_->input().push(tinsel::Input::Kind::Move, screen(world));
        tick();
    }
    void release() {
        // Lets go where the pointer last was, so a drag ends at its last move.
        game_->input().push(tinsel::Input::Kind::Up, game_->input().pointer_screen());
        tick();
    }
    int errors() { return static_cast<int>(game_->log().error_count()); }

protected:
    std::unique_ptr<tinsel::Game> game_;
};
