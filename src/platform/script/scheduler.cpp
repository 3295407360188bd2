#include "platform/script/scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/behaviour.h"
#include "platform/scene/contain.h"

namespace tinsel {

namespace {
Scheduler* g_current = nullptr;
// Waits are measured in game time; this tolerance makes 30 frames of 1/60 s exactly 0.5 s.
constexpr double time_epsilon = 1e-6;
}  // namespace

Scheduler* Scheduler::current() { return g_current; }
void Scheduler::set_current(Scheduler* s) { g_current = s; }

void WaitSeconds::await_suspend(StepScript::Handle h) const {
    Scheduler::current()->suspend_until(h, seconds);
}
void WaitFrames::await_suspend(StepScript::Handle h) const {
    Scheduler::current()->suspend_frames(h, frames);
}

Scheduler::~Scheduler() { clear(); }

// Takes the frame over from the script; an empty script is ignored. The owner is set before the
// first resume because failure reports and drop_owner() read it from the promise.
void Scheduler::start(Behaviour* owner, StepScript script) {
    StepScript::Handle h = script.release();
    if (!h) return;
    h.promise().owner = owner;
    resume(h);
}

// Makes this scheduler current while the script runs, so its waits are filed here, and restores
// the previous one after, which lets a script start another script.
void Scheduler::resume(StepScript::Handle h) {
    Scheduler* previous = g_current;
    g_current = this;
    h.resume();
    g_current = previous;
    // A script that threw has finished: it is logged and freed like one that ran to its end.
    if (h.done()) {
        if (auto error = h.promise().error) {
            if (Behaviour* owner = h.promise().owner) report_failure(*owner, "step script", error);
            else report_failure(nullptr, "", "step script", error);
        }
        h.destroy();
    }
}

void Scheduler::suspend_until(StepScript::Handle h, double seconds) {
    // Needs both the time and a later frame, so a wait of zero or less still lasts one frame.
    // wait(0.5) at time 2, frame 120 gives wake time 2.5 and wake frame 121.
    waiting_.push_back({h, time_ + std::max(0.0, seconds), frame_ + 1});
}

void Scheduler::suspend_frames(StepScript::Handle h, int frames) {
    waiting_.push_back({h, time_, frame_ + static_cast<std::uint64_t>(std::max(1, frames))});
}

void Scheduler::add_repeating(Behaviour* owner, std::string name, double first, double every,
                              std::function<void()> fn) {
    repeating_.push_back({owner, std::move(name), time_ + std::max(0.0, first), every, std::move(fn)});
}

// Only marks the entries, so a repeating call may cancel itself; repeating_count() includes them
// until they are erased.
void Scheduler::cancel_repeating(Behaviour* owner, const std::string& name) {
    for (auto& r : repeating_)
        if (r.owner == owner && r.name == name) r.alive = false;
}

void Scheduler::run_due(double dt, bool (*held)(const Behaviour&)) {
    running_ = true;
    // Entries added while running (a script starting a script, a new wait) are looked at from
    // the next frame on; their wake frame is always later than this one anyway.
    const std::size_t count = waiting_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!waiting_[i].alive) continue;
        Behaviour* owner = waiting_[i].handle.promise().owner;
        if (owner && owner->removed()) continue;  // dropped when the behaviour is freed
        if (held && owner && held(*owner)) {
            // A paused frame does not count: the wait is as far from its end as it was.
            waiting_[i].wake_time += dt;
            ++waiting_[i].wake_frame;
            continue;
        }
        if (frame_ < waiting_[i].wake_frame || time_ + time_epsilon < waiting_[i].wake_time) continue;
        StepScript::Handle h = waiting_[i].handle;
        waiting_[i].alive = false;
        resume(h);
    }
    const std::size_t rcount = repeating_.size();
    for (std::size_t i = 0; i < rcount; ++i) {
        if (!repeating_[i].alive) continue;
        if (repeating_[i].owner && repeating_[i].owner->removed()) continue;
        if (held && repeating_[i].owner && held(*repeating_[i].owner)) {
            repeating_[i].next_time += dt;
            continue;
        }
        if (time_ + time_epsilon < repeating_[i].next_time) continue;
        repeating_[i].next_time += repeating_[i].every > 0 ? repeating_[i].every : 1e30;
        auto fn = repeating_[i].fn;  // the call may add entries and move the vector
        Behaviour* owner = repeating_[i].owner;
        if (fn) {
            if (owner) contain(*owner, repeating_[i].name, fn);
            else contain(static_cast<const SceneObject*>(nullptr), repeating_[i].name, fn);
        }
        if (i < repeating_.size() && repeating_[i].every <= 0) repeating_[i].alive = false;
    }
    running_ = false;
    std::erase_if(waiting_, [](const Waiting& w) { return !w.alive; });
    std::erase_if(repeating_, [](const Repeating& r) { return !r.alive; });
}

void Scheduler::drop_owner(Behaviour* owner) {
    for (auto& w : waiting_) {
        if (w.alive && w.handle.promise().owner == owner) {
            w.alive = false;
            w.handle.destroy();
        }
    }
    for (auto& r : repeating_)
        if (r.owner == owner) r.alive = false;
    // run_due() erases dead entries itself once its loops end; erasing here in the middle of one
    // would shift the entries it indexes.
    if (!running_) {
        std::erase_if(waiting_, [](const Waiting& w) { return !w.alive; });
        std::erase_if(repeating_, [](const Repeating& r) { return !r.alive; });
    }
}

void Scheduler::clear() {
    for (auto& w : waiting_)
        if (w.alive) w.handle.destroy();
    waiting_.clear();
    repeating_.clear();
}

std::size_t Scheduler::script_count() const {
    return static_cast<std::size_t>(
        std::count_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.alive; }));
}

}  // namespace tinsel
