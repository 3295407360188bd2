/*
 * Turns an exception thrown by game code into one line of text and logs it. The log comes from the
 * object's scene, else from the current game; with neither, the text goes to stderr.
 * is_failure_report knows such a line by its opening and by failed_word, so the wording in both
 * places must change together.
 */
#include "platform/scene/contain.h"

#include <iostream>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_services.h"
#include "platform/scene/scene.h"
#include "platform/services/log.h"

namespace tinsel {

namespace {
constexpr std::string_view failed_word = " failed: ";

std::string describe(std::exception_ptr error) {
#if !defined(TINSEL_WEB)
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
#else
    (void)error;
#endif
    return "unknown exception";
}
}  // namespace

void report_failure(const SceneObject* object, std::string_view type, std::string_view what,
                    std::exception_ptr error) noexcept {
    // An exception leaving this noexcept function would end the program.
    try {
        Scene* scene = object ? object->scene() : nullptr;
        std::string where = "scene \"" + (scene ? scene->name() : std::string()) + "\", object \"" +
                            (object ? object->name() : std::string("(none)")) + "\": ";
        std::string call = type.empty() ? std::string(what) : std::string(type) + "." + std::string(what);
        // For example: scene "Hall", object "Door": Lock.update failed: no key
        std::string text = where + call + std::string(failed_word) + describe(error);
        Log* log = scene ? &scene->game().log() : GameServices::has_current() ? &GameServices::current().log() : nullptr;
        // The key omits the exception's message, so a changed message does not count as a new
        // failure.
        if (log) log->error_once("failure|" + where + call, text);
        else std::cerr << "error: " << text << "\n";
    } catch (const std::exception& e) {
        (void)e;  // out of memory while reporting: nothing more can be said
    }
}

void report_failure(const Behaviour& b, std::string_view what, std::exception_ptr error) noexcept {
    report_failure(b.bound_object(), b.type_name(), what, error);
}

bool is_failure_report(std::string_view text) {
    return text.starts_with("scene \"") && text.find(failed_word) != std::string_view::npos;
}

}  // namespace tinsel
