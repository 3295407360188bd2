#pragma once
#include <cstdint>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace tinsel {

class Log;

/// Where and how a settings store keeps its values (diagnostics and tests).
struct SettingsStorage {
    std::filesystem::path file;  ///< empty when values live in memory only
    std::string journal_mode;    ///< as SQLite reports it ("wal")
    int synchronous = -1;        ///< SQLite's PRAGMA synchronous: 2 = FULL; -1 in memory
    bool read_only = false;      ///< values read from `file`; changes stay in memory
};

/// Persistent 64-bit integers by text key. An absent key reads 0.
class Settings {
public:
    virtual ~Settings() = default;
    virtual std::int64_t get_int64(const std::string& key) const = 0;
    /// Returns once the write is committed (durable on disk for the SQLite store).
    virtual void set_int64(const std::string& key, std::int64_t value) = 0;
    virtual bool has(const std::string& key) const = 0;
    /// The value clamped to 32 bits (a stored 5,000,000,000 reads INT32_MAX, never wraps).
    std::int32_t get_int(const std::string& key) const;
    void set_int(const std::string& key, std::int32_t value) { set_int64(key, value); }
    /// Adds `delta` to the stored value (saturating) as one transaction on the store, so a
    /// payment made by another run in the meantime is kept; returns the new value.
    virtual std::int64_t add_int64(const std::string& key, std::int64_t delta) {
        const std::int64_t now = get_int64(key);
        std::int64_t sum = 0;
        if (__builtin_add_overflow(now, delta, &sum)) sum = delta > 0 ? INT64_MAX : INT64_MIN;
        set_int64(key, sum);
        return sum;
    }
    /// Buys `item` (sets it to 1) for `price` (0 or more) from `balance` as one transaction on
    /// the store: refused, changing nothing, when the stored balance cannot pay, the item is
    /// already 1 or the price is negative.
    virtual bool buy(const std::string& balance, std::int64_t price, const std::string& item) {
        if (price < 0 || get_int64(item) == 1 || get_int64(balance) < price) return false;
        set_int64(item, 1);
        set_int64(balance, get_int64(balance) - price);
        return true;
    }
    /// Every stored value by key (a recorded session starts from them).
    virtual std::map<std::string, std::int64_t> values() const { return {}; }
    /// Read live from the store; synchronous is per connection, so only the store can tell.
    virtual SettingsStorage storage() const { return {}; }
};

/// Settings held in memory only (`--fresh`, tests).
class MemorySettings : public Settings {
public:
    std::int64_t get_int64(const std::string& key) const override;
    void set_int64(const std::string& key, std::int64_t value) override;
    bool has(const std::string& key) const override;
    std::map<std::string, std::int64_t> values() const override { return values_; }

private:
    std::map<std::string, std::int64_t> values_;
};

/// Opens (creating if needed) `dir/settings.db`. A database that cannot be opened or read is
/// renamed aside (never deleted), the log says so, and a fresh one is used. A database that can
/// only be read (a read-only file or directory) gives its values and keeps this run's changes
/// in memory; the log says so once. Never throws for a bad file; if no database can be used at
/// all, falls back to memory and logs an error.
std::unique_ptr<Settings> open_settings(const std::filesystem::path& dir, Log& log);

/// The default data dir: $XDG_DATA_HOME/tinsel, else ~/.local/share/tinsel.
std::filesystem::path default_data_dir();

}  // namespace tinsel
