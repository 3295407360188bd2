#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/step_script.h"

namespace tinsel {

class Behaviour;

/// Runs suspended step scripts and repeating calls when they are due. Owned by the Game, so a
/// surviving object's scripts carry across scene loads; a behaviour's entries end with it.
class Scheduler {
public:
    ~Scheduler();

    /// Current game time and frame, set by the game loop before `run_due`.
    void set_clock(double time, std::uint64_t frame) { time_ = time; frame_ = frame; }
    double time() const { return time_; }
    std::uint64_t frame() const { return frame_; }

    /// Starts a script for `owner`: runs it at once to its first wait.
    void start(Behaviour* owner, StepScript script);
    void suspend_until(StepScript::Handle h, double seconds);
    void suspend_frames(StepScript::Handle h, int frames);

    void add_repeating(Behaviour* owner, std::string name, double first, double every,
                       std::function<void()> fn);
    void cancel_repeating(Behaviour* owner, const std::string& name);

    /// Resumes every script and repeating call that is due, in the order they were scheduled.
    /// Entries whose owner `held` says is held by a pause are not due: they keep the time they
    /// had left, moved on by this frame's `dt` (a wait of 3 s paused after 1 s still has 2 s).
    void run_due(double dt = 0, bool (*held)(const Behaviour&) = nullptr);
    /// Drops (destroys without resuming) everything owned by `owner`.
    void drop_owner(Behaviour* owner);
    void clear();

    std::size_t script_count() const;
    std::size_t repeating_count() const { return repeating_.size(); }
    static Scheduler* current();
    static void set_current(Scheduler* s);

private:
    struct Waiting {
        StepScript::Handle handle;
        double wake_time;
        std::uint64_t wake_frame;
        bool alive = true;
    };
    struct Repeating {
        Behaviour* owner;
        std::string name;
        double next_time;
        double every;
        std::function<void()> fn;
        bool alive = true;
    };
    void resume(StepScript::Handle h);

    std::vector<Waiting> waiting_;
    std::vector<Repeating> repeating_;
    double time_ = 0;
    std::uint64_t frame_ = 0;
    bool running_ = false;
};

}  // namespace tinsel
