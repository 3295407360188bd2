// The web build's settings store. The page keeps progress in the browser (browser/tinsel.js): each
// write goes to localStorage synchronously before `set_int` returns, and to an IndexedDB journal
// committed with strict durability; the page reads both back at load. See docs/architecture.md.
#include "platform/web/settings.h"

#include <cstdint>

#include "platform/services/log.h"

namespace tinsel {

extern "C" {
__attribute__((import_module("tinsel"), import_name("settings_set"))) int js_settings_set(const char* key, int key_len,
                                                                                            std::int64_t value);
}

std::int64_t WebSettings::get_int64(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void WebSettings::set_int64(const std::string& key, std::int64_t value) {
    values_[key] = value;
    // The page says no only when the browser refused the write (storage full or blocked).
    if (!js_settings_set(key.data(), static_cast<int>(key.size()), value) && log_)
        log_->error_once("settings-write", "settings: the browser refused to store \"" + key + "\"; progress is kept for this visit only");
}

bool WebSettings::has(const std::string& key) const { return values_.count(key) != 0; }

void WebSettings::restore(const std::string& key, std::int64_t value) { values_[key] = value; }

std::unique_ptr<Settings> open_settings(const std::filesystem::path&, Log& log) {
    log.info("settings: kept in memory (the page passes its own store)");
    return std::make_unique<MemorySettings>();
}

std::filesystem::path default_data_dir() { return "/data"; }

}  // namespace tinsel
