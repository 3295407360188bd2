#include "platform/services/log.h"

#include <cstdio>

namespace tinsel {

void Log::write(Level level, const std::string& text) {
    static const char* names[] = {"debug", "info", "warn", "error"};
    // A line names what went wrong; it never repeats a whole label or file. Its end is kept
    // too, where a message says what was done about it.
    if (text.size() > max_line) {
        const auto boundary = [&](std::size_t at) {  // whole UTF-8 characters
            while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
            return at;
        };
        const std::size_t head = boundary(max_line * 2 / 3), tail = boundary(text.size() - max_line / 4);
        entries_.push_back({level, text.substr(0, head) + " ... (" + std::to_string(tail - head) + " bytes left out) ... " +
                                       text.substr(tail)});
    } else {
        entries_.push_back({level, text});
    }
    if (level == Level::Error) {
        ++errors_;
        if (strict_) ++strict_failures_;
    }
    if (!silent_ && (!quiet_ || level == Level::Error)) {
        std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], entries_.back().text.c_str());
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
