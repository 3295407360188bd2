#include "platform/sdl/page_opener.h"

#include <SDL.h>

#include "platform/game/game.h"
#include "platform/services/log.h"

namespace tinsel {

Log* SdlPageOpener::log() const {
    if (log_) return log_;
    // Made before the Game that owns the log, so it looks the game up when it needs it.
    return Game::has_current() ? &Game::current().log() : nullptr;
}

void SdlPageOpener::open(const std::string& address) {
    Log* out = log();
    if (address.empty()) {
        if (out) out->warn("pages: no address configured; nothing opened");
        return;
    }
    // The last gate before the system: whatever the caller, never a file, a script or an option.
    if (auto why = web_address_problem(address); !why.empty()) {
        if (out) out->error("pages: refused to open \"" + printable_address(address) + "\": " + why);
        return;
    }
    // Small hands tap a button five times in a row; one browser tab is enough.
    const auto now = std::chrono::steady_clock::now();
    if (address == last_ && now - last_time_ < std::chrono::seconds(2)) return;
    last_ = address;
    last_time_ = now;
    if (SDL_OpenURL(address.c_str()) != 0) {
        if (out) out->warn("pages: cannot open " + address + ": " + SDL_GetError());
        return;
    }
    ++opened_;
    if (out) out->info("pages: opened " + address);
}

}  // namespace tinsel
