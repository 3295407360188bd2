#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace tinsel {

class Behaviour;

/// A timed sequence of steps written as a C++20 coroutine:
///     StepScript Foo::intro() { co_await wait(0.5); ...; }
/// Move-only. Until handed to Behaviour::start_script it owns its (suspended) frame and
/// destroys it if dropped; after that the scheduler owns it and its behaviour decides its life.
class [[nodiscard]] StepScript {
public:
    struct promise_type {
        Behaviour* owner = nullptr;
        /// What the script threw; the scheduler logs it and frees the finished frame.
        std::exception_ptr error;
        StepScript get_return_object() {
            return StepScript(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    StepScript() = default;
    explicit StepScript(Handle h) : handle_(h) {}
    StepScript(StepScript&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    StepScript& operator=(StepScript&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~StepScript() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Suspends the script until at least `seconds` of game time have passed (at least one frame).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(StepScript::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends the script for `frames` frames.
struct WaitFrames {
    int frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(StepScript::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitFrames next_frame() { return {1}; }
inline WaitFrames wait_frames(int frames) { return {frames}; }

}  // namespace tinsel
