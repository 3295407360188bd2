#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tinsel {

/// The run's log. Lines go to stderr (unless quiet) and are kept for tests.
/// In strict mode (tests, `tinsel play`) every error also counts as a failure of the run: a
/// missing object, scene, asset or destination key is a broken game, not a note.
class Log {
public:
    enum class Level { Debug, Info, Warn, Error };
    /// A longer line is cut there (whole characters), saying how much was left off.
    static constexpr std::size_t max_line = 1000;
    struct Entry {
        Level level;
        std::string text;
    };

    void debug(const std::string& text) { write(Level::Debug, text); }
    void info(const std::string& text) { write(Level::Info, text); }
    void warn(const std::string& text) { write(Level::Warn, text); }
    void error(const std::string& text) { write(Level::Error, text); }
    /// Logs an error only the first time `key` is seen (missing objects are reported once).
    void error_once(const std::string& key, const std::string& text);

    /// A game script asked for an object the scene lacks: logged once (the child's game goes on).
    void missing_object(const std::string& key, const std::string& text) { error_once(key, text); }
    /// Errors logged while strict.
    int strict_failures() const { return strict_failures_; }

    void write(Level level, const std::string& text);

    void set_quiet(bool quiet) { quiet_ = quiet; }
    /// Nothing reaches stderr, errors included (the caller reports the entries itself).
    void set_silent(bool silent) { silent_ = silent; }
    void set_strict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }
    int error_count() const { return errors_; }
    const std::vector<Entry>& entries() const { return entries_; }
    bool contains(const std::string& fragment) const;
    /// Optional extra sink (the .play driver prints errors with its line numbers).
    std::function<void(const Entry&)> on_write;

private:
    std::vector<Entry> entries_;
    std::set<std::string> once_;
    int errors_ = 0;
    int strict_failures_ = 0;
    bool quiet_ = false;
    bool silent_ = false;
    bool strict_ = false;
};

}  // namespace tinsel
