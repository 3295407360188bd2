// What every settings store shares, and the store kept in memory; the stores that keep values
// (sdl/settings_store.cpp, web/settings.cpp) are the back ends'.
#include "platform/services/settings.h"

#include <algorithm>
#include <cstdint>

namespace tinsel {

std::int32_t Settings::get_int(const std::string& key) const {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(get_int64(key), INT32_MIN, INT32_MAX));
}

std::int64_t MemorySettings::get_int64(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void MemorySettings::set_int64(const std::string& key, std::int64_t value) { values_[key] = value; }

bool MemorySettings::has(const std::string& key) const { return values_.count(key) != 0; }

}  // namespace tinsel
