#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/sdl/window.h"

namespace tinsel {

/// Writes a window session as a .play script (docs/play-language.md, *Recording*) that
/// `tinsel play` replays frame for frame: the seed, the stored settings it began with, the
/// window size, `start`, then every pointer
/// event the game dispatched as a raw `pointer` line at window pixels, with `frames N` for the
/// fixed 60 Hz steps between them, and the end of each rewarded video. Exact because the window
/// steps the game at the same fixed rate as the driver.
class SessionRecorder : public WindowRecorder {
public:
    /// Opens (creates or truncates) `path` for writing; null with `*error` when it cannot be.
    static std::unique_ptr<SessionRecorder> open(const std::filesystem::path& path, std::string* error);

    /// Before each step: the window's size in pixels (a change is written before the step's events).
    void before_tick(int width, int height) override;
    /// An event dispatched in the running step.
    void event(Input::Kind kind, Vec2 screen) override;
    /// A rewarded video ended just before the coming step.
    void rewarded(bool watched) override;
    /// After each step.
    void after_tick() override;
    /// Writes the steps still unwritten and closes the file; false when a write failed.
    /// `end_state` (a `state_dump`) is kept at the end as `#| ` comment lines, so a replay's
    /// `dump` can be compared with what the session reached.
    bool finish(std::string* error = nullptr, const std::string& end_state = {});
    /// `finish` with the game's `state_dump`, as the window closes.
    bool close(Game& game, std::string* error) override;

    void set_seed(std::uint64_t seed) { seed_ = seed; }
    /// The scene the window was started at (`--start`; "" scene 0): a replay loads it by name.
    void set_start(std::string scene) { start_ = std::move(scene); }
    /// The stored settings the session starts from, written as `set` lines before `start`.
    void set_settings(std::map<std::string, std::int64_t> values) { settings_ = std::move(values); }
    /// The page addresses the session has (they decide which page buttons show).
    /// A key the game saw ("escape"), written before the step after it.
    void key(const std::string& name) override { pending_.push_back("key " + name); }
    void set_pages(std::map<std::string, std::string> pages) { pages_ = std::move(pages); }
    const std::filesystem::path& path() const { return path_; }

private:
    SessionRecorder(std::filesystem::path path, std::ofstream out) : path_(std::move(path)), out_(std::move(out)) {}
    void write_idle();

    std::filesystem::path path_;
    std::ofstream out_;
    std::uint64_t seed_ = 0;
    std::map<std::string, std::int64_t> settings_;
    std::map<std::string, std::string> pages_;
    std::string start_;
    std::uint64_t ticks_ = 0;
    int idle_ = 0;  ///< steps run since the last line written
    int width_ = 0, height_ = 0;
    std::vector<std::string> pending_;  ///< lines of the running step
    int rewarded_ = -1;                 ///< -1 none, else watched (1) or abandoned (0) before this step
    bool finished_ = false;
};

}  // namespace tinsel
