#pragma once
#include <cstdint>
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
};

/// Persistent 32-bit integers by text key. An absent key reads 0.
class Settings {
public:
    virtual ~Settings() = default;
    virtual std::int32_t get_int(const std::string& key) const = 0;
    /// Returns once the write is committed (durable on disk for the SQLite store).
    virtual void set_int(const std::string& key, std::int32_t value) = 0;
    virtual bool has(const std::string& key) const = 0;
    /// Every stored value by key (a recorded session starts from them).
    virtual std::map<std::string, std::int32_t> values() const { return {}; }
    /// Read live from the store; synchronous is per connection, so only the store can tell.
    virtual SettingsStorage storage() const { return {}; }
};

/// Settings held in memory only (`--fresh`, tests).
class MemorySettings : public Settings {
public:
    std::int32_t get_int(const std::string& key) const override;
    void set_int(const std::string& key, std::int32_t value) override;
    bool has(const std::string& key) const override;
    std::map<std::string, std::int32_t> values() const override { return values_; }

private:
    std::map<std::string, std::int32_t> values_;
};

/// Opens (creating if needed) `dir/settings.db`. A database that cannot be opened or read is
/// renamed aside (never deleted), the log says so, and a fresh one is used. Never throws for a
/// bad file; if even a fresh database cannot be made, falls back to memory and logs an error.
std::unique_ptr<Settings> open_settings(const std::filesystem::path& dir, Log& log);

/// The default data dir: $XDG_DATA_HOME/tinsel, else ~/.local/share/tinsel.
std::filesystem::path default_data_dir();

}  // namespace tinsel
