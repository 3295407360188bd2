// The desktop's settings store: SQLite in the data folder (services/settings.h).
#include "platform/services/settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

#include "platform/services/log.h"

namespace tinsel {

namespace {

namespace fs = std::filesystem;

constexpr int busy_timeout_ms = 2000;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

/// Why opening failed: Broken means the file itself is unusable and should be moved aside;
/// ReadOnly that it may still be read.
enum class OpenFailure { None, Broken, Unavailable, ReadOnly };

struct OpenError {
    OpenFailure kind = OpenFailure::None;
    std::string message;
};

OpenError classify(sqlite3* db, int rc, const std::string& what) {
    std::string msg = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    int primary = rc & 0xff;
    // A locked or busy file belongs to another run; moving it aside would steal its data.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM || primary == SQLITE_FULL)
        return {OpenFailure::Unavailable, msg};
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM) return {OpenFailure::ReadOnly, msg};
    return {OpenFailure::Broken, msg};
}

Statement prepare(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return Statement(rc == SQLITE_OK ? s : nullptr);
}

/// First column of the first row of a query (a pragma); empty with rc set on failure.
std::string query_text(sqlite3* db, const char* sql, int& rc) {
    Statement s = prepare(db, sql, rc);
    if (!s) return {};
    std::string out;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        if (auto* text = sqlite3_column_text(s.get(), 0)) out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return out;
}

class SqliteSettings : public Settings {
public:
    SqliteSettings(fs::path file, Log& log) : file_(std::move(file)), log_(log) {}

    /// Opens the file and reads every value; on failure the object is unusable. Nothing is
    /// written until the file has been checked, so a broken file is moved aside as it was.
    OpenError open() {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return classify(raw, rc, "open");
        configure();
        // SQLite quietly opens a write-protected file for reading only.
        if (sqlite3_db_readonly(raw, "main") == 1) return {OpenFailure::ReadOnly, "the file is read-only"};

        if (auto err = check(); err.kind != OpenFailure::None) return err;
        std::string mode = query_text(raw, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return classify(raw, rc, "journal mode");
        if (mode != "wal")
            log_.warn("settings: " + file_.string() + " runs in journal mode " + mode +
                      ", not wal");
        query_text(raw, "PRAGMA synchronous=FULL", rc);
        if (rc != SQLITE_OK) return classify(raw, rc, "synchronous");
        rc = sqlite3_exec(raw,
                          "CREATE TABLE IF NOT EXISTS settings "
                          "(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return classify(raw, rc, "create table");
        write_ = prepare(raw, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", rc);
        if (!write_) return classify(raw, rc, "prepare write");
        read_one_ = prepare(raw, "SELECT value FROM settings WHERE key = ?1", rc);
        if (!read_one_) return classify(raw, rc, "prepare read");
        if (auto err = read_all(); err.kind != OpenFailure::None) return err;

        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    /// Opens an existing file for reading only and reads every value; changes from then on
    /// stay in memory. A WAL database in a directory where its -shm cannot be made is read as
    /// immutable, which is exact only when no -wal holds writes: then it is not tried.
    OpenError open_read_only() {
        close();
        read_only_ = true;
        OpenError err = open_for_reading(file_.c_str(), SQLITE_OPEN_READONLY);
        if (err.kind == OpenFailure::None || err.kind == OpenFailure::Broken) return err;
        std::error_code ec;
        const fs::path wal = file_.string() + "-wal";
        if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0) return err;
        close();
        return open_for_reading(("file:" + uri_path(file_) + "?immutable=1").c_str(),
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }

    /// Reads the main file alone, as it stands, for a run that must not touch its side files;
    /// changes from then on stay in memory.
    OpenError open_main_file_only() {
        close();
        read_only_ = true;
        return open_for_reading(("file:" + uri_path(file_) + "?immutable=1").c_str(),
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }

    std::int64_t get_int64(const std::string& key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? 0 : it->second;
    }

    bool has(const std::string& key) const override { return values_.count(key) != 0; }
    std::map<std::string, std::int64_t> values() const override { return values_; }

    void set_int64(const std::string& key, std::int64_t value) override {
        // Kept in memory first so the run stays consistent even if the disk refuses the write.
        values_[key] = value;
        if (read_only_) return;  // said once, at open
        if (int rc = store(key, value); rc != SQLITE_DONE) write_failed(key);
    }

    std::int64_t add_int64(const std::string& key, std::int64_t delta) override {
        if (read_only_) return Settings::add_int64(key, delta);
        std::int64_t sum = 0;
        int rc = in_transaction([&] {
            std::int64_t now = 0;
            int r = stored(key, now);
            if (r != SQLITE_OK) return r;
            if (__builtin_add_overflow(now, delta, &sum)) sum = delta > 0 ? INT64_MAX : INT64_MIN;
            r = store(key, sum);
            return r == SQLITE_DONE ? SQLITE_OK : r;
        });
        if (rc == SQLITE_OK) {
            values_[key] = sum;
            return sum;
        }
        write_failed(key);
        std::int64_t& cached = values_[key];
        if (__builtin_add_overflow(cached, delta, &cached)) cached = delta > 0 ? INT64_MAX : INT64_MIN;
        return cached;
    }

    bool buy(const std::string& balance, std::int64_t price, const std::string& item) override {
        if (read_only_ || price < 0) return Settings::buy(balance, price, item);
        bool bought = false;
        std::int64_t coins = 0, owned = 0;
        int rc = in_transaction([&] {
            int r = stored(balance, coins);
            if (r == SQLITE_OK) r = stored(item, owned);
            if (r != SQLITE_OK || owned == 1 || coins < price) return r;
            r = store(item, 1);
            if (r == SQLITE_DONE) r = store(balance, coins - price);
            if (r != SQLITE_DONE) return r;
            bought = true;
            return SQLITE_OK;
        });
        if (rc != SQLITE_OK) {
            write_failed(item);
            if (price < 0 || get_int64(item) == 1 || get_int64(balance) < price) return false;
            values_[item] = 1;  // the cache alone, as set_int64 keeps a refused write
            values_[balance] -= price;
            return true;
        }
        // What the store holds now, another run's payments and purchases included.
        values_[balance] = bought ? coins - price : coins;
        if (bought || owned != 0) values_[item] = bought ? 1 : owned;
        return bought;
    }

    SettingsStorage storage() const override {
        int rc = SQLITE_OK;
        SettingsStorage out;
        out.file = file_;
        out.journal_mode = query_text(db_.get(), "PRAGMA journal_mode", rc);
        std::string sync = query_text(db_.get(), "PRAGMA synchronous", rc);
        out.synchronous = sync.empty() ? -1 : std::atoi(sync.c_str());
        out.read_only = read_only_;
        return out;
    }

    /// Closes the connection so the file can be renamed.
    void close() {
        read_one_.reset();
        write_.reset();
        db_.reset();
    }

    ~SqliteSettings() override {
        if (failed_writes_ > 1)
            log_.warn("settings: " + std::to_string(failed_writes_) + " writes to " + file_.string() +
                      " failed in this run; their values were kept for the run only");
    }

private:
    /// A full or failing disk fails every write: said once, then counted.
    void write_failed(const std::string& key) {
        if (failed_writes_++ == 0)
            log_.error("settings: could not save \"" + key + "\" to " + file_.string() + ": " +
                       sqlite3_errmsg(db_.get()) + " (kept for this run only; later failures are counted)");
    }

    int store(const std::string& key, std::int64_t value) {
        sqlite3_stmt* s = write_.get();
        sqlite3_reset(s);
        int rc = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 2, value);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc;
    }

    /// The value on disk now (0 when absent); SQLITE_OK or the error.
    int stored(const std::string& key, std::int64_t& out) {
        sqlite3_stmt* s = read_one_.get();
        sqlite3_reset(s);
        out = 0;
        int rc = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    /// Runs `body` (returning SQLITE_OK or an error) between BEGIN IMMEDIATE and COMMIT: the
    /// write lock is taken before the first read, so no other run writes between read and write.
    template <class Body> int in_transaction(Body&& body) {
        sqlite3* raw = db_.get();
        int rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = body();
        if (rc == SQLITE_OK) rc = sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(raw)) sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        return rc;
    }

    void configure() {
        sqlite3* raw = db_.get();
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, busy_timeout_ms);
        // Closing normally checkpoints and deletes the -wal; a broken set must keep it.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    /// The file is sound and its table, if any, is ours.
    OpenError check() {
        int rc = SQLITE_OK;
        std::string result = query_text(db_.get(), "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return classify(db_.get(), rc, "integrity check");
        if (result != "ok") return {OpenFailure::Broken, "integrity check: " + result};
        return check_schema();
    }

    OpenError open_for_reading(const char* name, int flags) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name, &raw, flags, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return classify(raw, rc, "open for reading");
        configure();
        if (auto err = check(); err.kind != OpenFailure::None) return err;
        return read_all();
    }

    static std::string uri_path(const fs::path& file) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : fs::absolute(file).string()) {
            if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') out += static_cast<char>(c);
            else out += {'%', hex[c >> 4], hex[c & 15]};
        }
        return out;
    }

    /// A missing table is fine (it is created); one of another shape is not ours to change.
    OpenError check_schema() {
        int rc = SQLITE_OK;
        std::string type =
            query_text(db_.get(), "SELECT type FROM sqlite_master WHERE name = 'settings'", rc);
        if (rc != SQLITE_OK) return classify(db_.get(), rc, "read schema");
        if (type.empty()) return {};  // a read-only file without one simply holds no values
        if (type != "table")
            return {OpenFailure::Broken, "\"settings\" is a " + type + ", not a table"};

        Statement s = prepare(db_.get(), "PRAGMA table_info(settings)", rc);
        if (!s) return classify(db_.get(), rc, "read schema");
        bool key_ok = false, value_ok = false;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
            std::string column = name ? name : "";
            if (column == "key") key_ok = sqlite3_column_int(s.get(), 5) == 1;
            if (column == "value") value_ok = true;
        }
        if (rc != SQLITE_DONE) return classify(db_.get(), rc, "read schema");
        if (!key_ok || !value_ok)
            return {OpenFailure::Broken,
                    "table \"settings\" lacks a primary key \"key\" and a \"value\""};
        return {};
    }

    OpenError read_all() {
        int rc = SQLITE_OK;
        Statement s = prepare(db_.get(), "SELECT key, value FROM settings", rc);
        if (!s) return classify(db_.get(), rc, "prepare read");
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
            if (key)
                values_[std::string(key, sqlite3_column_bytes(s.get(), 0))] =
                    sqlite3_column_int64(s.get(), 1);
        }
        if (rc != SQLITE_DONE) return classify(db_.get(), rc, "read");
        return {};
    }

    fs::path file_;
    Log& log_;
    Database db_;
    Statement write_;
    Statement read_one_;
    bool read_only_ = false;
    int failed_writes_ = 0;
    std::map<std::string, std::int64_t> values_;
};

/// Why `path` may not be used as a settings file (absent is fine): a link (unless `follow`),
/// or anything but a regular file.
std::optional<std::string> not_a_regular_file(const fs::path& path, bool follow) {
    std::error_code ec;
    const fs::file_status st = follow ? fs::status(path, ec) : fs::symlink_status(path, ec);
    if (st.type() == fs::file_type::not_found) {
        // A dangling link: for the main file SQLite would create its target somewhere else.
        if (fs::is_symlink(fs::symlink_status(path, ec))) return "is a link to nothing";
        return std::nullopt;
    }
    switch (st.type()) {
    case fs::file_type::regular: return std::nullopt;
    case fs::file_type::symlink: return "is a symbolic link, not a regular file";
    case fs::file_type::fifo: return "is a FIFO, not a regular file";
    case fs::file_type::directory: return "is a folder, not a regular file";
    case fs::file_type::character:
    case fs::file_type::block: return "is a device, not a regular file";
    default: return "is not a regular file";
    }
}

std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

/// Renames `file` and its -wal/-shm to `file.broken-<timestamp>[-n]`; returns the new main name.
std::optional<fs::path> move_aside(const fs::path& file, std::string& error) {
    fs::path base = file;
    base += ".broken-" + timestamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = fs::path(base.string() + "-" + std::to_string(n));
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // Moved under matching names, so SQLite can still open the set aside if someone needs it.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(fs::symlink_status(side, ec)))
            fs::rename(side, fs::path(aside.string() + suffix), ec);
    }
    return aside;
}

}  // namespace

std::unique_ptr<Settings> open_settings(const std::filesystem::path& dir, Log& log) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        log.error("settings: cannot create " + dir.string() + ": " + ec.message() +
                  "; this run keeps settings in memory only");
        return std::make_unique<MemorySettings>();
    }
    fs::path file = dir / "settings.db";

    // Only regular files: a FIFO would block the first read for ever, a device read without end.
    if (auto why = not_a_regular_file(file, true)) {
        log.error("settings: " + file.string() + " " + *why + "; it is left as it is and this run keeps settings in memory only");
        return std::make_unique<MemorySettings>();
    }
    const bool existed = fs::exists(fs::symlink_status(file, ec));
    auto store = std::make_unique<SqliteSettings>(file, log);
    // A side file that is a link or not a file at all is never followed, and never a reason to
    // set the database aside: its values are read from the main file, and nothing is written.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        auto why = not_a_regular_file(side, false);
        if (!why) continue;
        const std::string problem = side.string() + " " + *why + ", refused";
        if (!existed) {
            log.error("settings: " + problem + "; this run keeps settings in memory only");
            return std::make_unique<MemorySettings>();
        }
        OpenError read = store->open_main_file_only();
        if (read.kind == OpenFailure::None) {
            log.error("settings: " + problem + "; using the values in " + file.string() +
                      " and keeping this run's changes in memory only (nothing is moved or changed)");
            return store;
        }
        log.error("settings: " + problem + ", and " + file.string() + " could not be read alone (" + read.message +
                  "); nothing is moved or changed, and this run keeps settings in memory only");
        return std::make_unique<MemorySettings>();
    }
    OpenError err = store->open();
    if (err.kind == OpenFailure::None) return store;
    if (!existed && err.kind != OpenFailure::Unavailable && !fs::exists(fs::symlink_status(file, ec))) {
        // Nothing to read or move aside: the directory does not let us create the file.
        log.error("settings: cannot create " + file.string() + " (" + err.message +
                  "); this run keeps settings in memory only");
        return std::make_unique<MemorySettings>();
    }

    // A file we cannot write (a read-only file or directory) may still be read: its values
    // (consent, unlocks) are used, and this run's changes live in memory.
    if (err.kind == OpenFailure::ReadOnly || err.kind == OpenFailure::Broken) {
        const std::string why = err.message;
        OpenError read = store->open_read_only();
        if (read.kind == OpenFailure::None) {
            log.warn("settings: " + file.string() + " can only be read (" + why +
                     "); using its values, and this run's changes are kept in memory only");
            return store;
        }
        err = read.kind == OpenFailure::Broken ? read : OpenError{err.kind, why + "; reading it: " + read.message};
    }

    if (err.kind == OpenFailure::Broken) {
        store->close();
        std::string move_error;
        auto aside = move_aside(file, move_error);
        if (aside) {
            log.warn("settings: " + file.string() + " could not be read (" + err.message +
                     "); moved aside to " + aside->string() + " and starting fresh");
            store = std::make_unique<SqliteSettings>(file, log);
            err = store->open();
            if (err.kind == OpenFailure::None) return store;
        } else {
            err.message += "; could not move it aside: " + move_error;
        }
    }
    log.error("settings: cannot use " + file.string() + " (" + err.message +
              "); this run keeps settings in memory only");
    return std::make_unique<MemorySettings>();
}

std::filesystem::path default_data_dir() {
    // The XDG spec says a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "tinsel";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "tinsel";
}

}  // namespace tinsel
