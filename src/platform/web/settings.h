#pragma once
#include <map>
#include <string>

#include "platform/services/settings.h"

namespace tinsel {

/// Settings kept by the page: values restored at load, every write handed to the page at once.
class WebSettings : public Settings {
public:
    explicit WebSettings(Log* log = nullptr) : log_(log) {}
    std::int64_t get_int64(const std::string& key) const override;
    void set_int64(const std::string& key, std::int64_t value) override;
    bool has(const std::string& key) const override;
    std::map<std::string, std::int64_t> values() const override { return values_; }
    SettingsStorage storage() const override { return {"browser", "localStorage+indexeddb", 2}; }
    /// A value read back by the page before the game starts (no write).
    void restore(const std::string& key, std::int64_t value);
    void set_log(Log* log) { log_ = log; }

private:
    std::map<std::string, std::int64_t> values_;
    Log* log_;
};

}  // namespace tinsel
