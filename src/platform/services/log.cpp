/*
 * Stores each line, counts errors, prints what the quiet and silent flags allow, then passes the
 * stored entry to on_write.
 */
#include "platform/services/log.h"

#include <cstdio>

namespace tinsel {

void Log::write(Level level, const std::string& text) {
    // Indexed by Level, so the order must match the enum.
    static const char* names[] = {"debug", "info", "warn", "error"};
    entries_.push_back({level, text});
    if (level == Level::Error) {
        ++errors_;
        if (strict_) ++strict_failures_;
    }
    if (!silent_ && (!quiet_ || level == Level::Error)) {
        std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], text.c_str());
    }
    if (on_write) on_write(entries_.back());
}

void Log::error_once(const std::string& key, const std::string& text) {
    // Only the key decides: a different text under a seen key is dropped.
    if (once_.insert(key).second) error(text);
}

bool Log::contains(const std::string& fragment) const {
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace tinsel
