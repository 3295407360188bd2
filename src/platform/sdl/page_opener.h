#pragma once
#include <chrono>
#include <string>

#include "platform/services/pages.h"

namespace tinsel {

class Log;

/// Opens addresses with the desktop's opener (SDL_OpenURL: the default browser).
/// Without a log of its own it writes to the running game's log.
class SdlPageOpener : public PageOpener {
public:
    explicit SdlPageOpener(Log* log = nullptr) : log_(log) {}
    void open(const std::string& address) override;
    int opened_count() const { return opened_; }

private:
    Log* log() const;
    Log* log_;
    int opened_ = 0;
    std::string last_;
    std::chrono::steady_clock::time_point last_time_{};
};

}  // namespace tinsel
