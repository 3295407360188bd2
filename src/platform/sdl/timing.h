#pragma once
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace tinsel {

class Game;
class Scene;

/// What a window run cost (`tinsel timing`): the time between presented frames, each scene
/// change from the frame that asked for it to the first presented frame of the new scene, and
/// the process's peak resident memory.
class WindowTiming {
public:
    using Clock = std::chrono::steady_clock;

    struct Change {
        std::string from, to;
        double ms = 0;
    };

    /// Called after each fixed step: a load asked for in it starts a change's clock.
    void stepped(Game& game);
    /// Called after each frame is presented.
    void presented(Game& game);
    /// Ends the run: a change asked for but never drawn is reported as such.
    void finish();

    const std::vector<double>& frame_ms() const { return frames_; }
    const std::vector<Change>& changes() const { return changes_; }
    /// Frames that took longer than `ms`.
    int frames_over(double ms) const;
    /// The q-quantile (0..1) of the frame times, nearest rank; 0 with no frames.
    double frame_quantile(double q) const;

    /// The sound device the run played through ("none" when silent: nothing is synthesised then).
    void set_audio(std::string audio) { audio_ = std::move(audio); }
    /// A line for a game the run played ("spa finished").
    void add_game(std::string line) { games_.push_back(std::move(line)); }
    /// Scene changes that took longer than `ms`.
    int changes_over(double ms) const;
    /// The renderer the run drew with.
    void set_renderer(std::string renderer) { renderer_ = std::move(renderer); }
    /// Lines of `key value` text (docs/performance.md).
    void report(std::ostream& out) const;

private:
    std::vector<double> frames_;
    std::vector<Change> changes_;
    Clock::time_point last_present_{};
    bool presented_ = false;
    Clock::time_point asked_at_{};
    bool asked_ = false;
    std::string asked_from_;
    const Scene* drawn_scene_ = nullptr;
    std::uint64_t unfinished_ = 0;
    std::vector<std::string> games_;
    std::string audio_ = "none";
    std::string renderer_ = "none";
};

/// The most memory this process has held resident, in MiB (VmHWM); 0 where it cannot be read.
double peak_resident_mib();

}  // namespace tinsel
