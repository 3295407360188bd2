#pragma once
#include <exception>
#include <string>
#include <string_view>

namespace tinsel {

class Behaviour;
class SceneObject;

/// Logs a call into game code that threw: an error naming the scene, the object, the
/// behaviour type and the call ("update", "next_btn", "step script"). Logged once per call
/// site and object, so a hook that fails every frame does not flood the log.
void report_failure(const SceneObject* object, std::string_view type, std::string_view what,
                    std::exception_ptr error) noexcept;
void report_failure(const Behaviour& b, std::string_view what, std::exception_ptr error) noexcept;

/// Whether a logged error is a call into game code that threw (as report_failure writes it).
bool is_failure_report(std::string_view text);

/// Runs one call into a behaviour's code. A game script that throws must not take the child's
/// game down with it: the exception is logged and the frame goes on. False when it threw.
#if defined(TINSEL_WEB)
// The web build has no exceptions: a throw there stops the module with its message.
template <class F>
bool contain(const Behaviour&, std::string_view, F&& fn) noexcept {
    fn();
    return true;
}
template <class F>
bool contain(const SceneObject*, std::string_view, F&& fn) noexcept {
    fn();
    return true;
}
#else
template <class F>
bool contain(const Behaviour& b, std::string_view what, F&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (...) {
        report_failure(b, what, std::current_exception());
        return false;
    }
}

/// The same for code that belongs to no behaviour (a tween's completion, a button listener).
template <class F>
bool contain(const SceneObject* object, std::string_view what, F&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (...) {
        report_failure(object, "", what, std::current_exception());
        return false;
    }
}
#endif

}  // namespace tinsel
