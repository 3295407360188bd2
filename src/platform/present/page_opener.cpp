#include "platform/present/page_opener.h"

#include <SDL.h>

#include "platform/services/log.h"

namespace tinsel {

void SdlPageOpener::open(const std::string& address) {
    if (address.empty()) {
        if (log_) log_->warn("pages: no address configured; nothing opened");
        return;
    }
    // Small hands tap a button five times in a row; one browser tab is enough.
    const auto now = std::chrono::steady_clock::now();
    if (address == last_ && now - last_time_ < std::chrono::seconds(2)) return;
    last_ = address;
    last_time_ = now;
    if (SDL_OpenURL(address.c_str()) != 0) {
        if (log_) log_->warn("pages: cannot open " + address + ": " + SDL_GetError());
        return;
    }
    ++opened_;
    if (log_) log_->info("pages: opened " + address);
}

}  // namespace tinsel
