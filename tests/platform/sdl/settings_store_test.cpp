/*
 * Checks the settings store from three sides: through its own calls, through a second SQLite
 * connection, and by the files left on disk. Most tests share a fixture that gives them a new
 * temporary directory and a quiet log; they open a store there, disturb it or its files, then open
 * it again to see what was kept. Tests that need a killed, unprivileged or competing process fork
 * a child that opens its own store and reports through a pipe, because a gtest failure recorded in
 * a child would not reach the parent. An empty storage().file is how a store says that it runs
 * from memory.
 */
#include "platform/services/settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <optional>
#include <set>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/services/log.h"

namespace tinsel {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

/// A second, independent connection to the same file.
struct RawDb {
    // sqlite3_open creates a database when the file is absent, so the broken-file cases can use
    // this type to build their files as well as to look into existing ones.
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db); }
    void exec(const char* sql) {
        char* err = nullptr;
        // SQLite allocates the error text and leaves the pointer null on success. sqlite3_free
        // accepts null, so both outcomes share one path.
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    // Returns the first column of the first row, with numbers turned into text, so a stored 1
    // reads "1". A statement that does not prepare or yields no row gives an empty string, which
    // then fails the caller's comparison. The query must not yield NULL, since the result is built
    // from the returned pointer.
    std::string text(const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    sqlite3* db = nullptr;
};

// For case builders that have no log of their own, so their messages stay out of the log under
// test. The log is static because a store may still write to it while being destroyed, as the
// failed-write test shows, and the returned store outlives this call.
std::unique_ptr<Settings> open_settings_for_test(const fs::path& dir) {
    static Log quiet;
    quiet.set_quiet(true);
    return open_settings(dir, quiet);
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's inside the string itself, so it needs a writable buffer, and
        // dir can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "tinsel-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        log.set_quiet(true);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path db_file() const { return dir / "settings.db"; }
    // Lists what was moved aside, including a -wal that went with its database, as both names
    // start with the same prefix. Directory order is unspecified, so the list is sorted; a name
    // sorts before the same name with "-wal" added, which puts the database ahead of its own -wal.
    std::vector<fs::path> broken_files() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("settings.db.broken-"))
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    Log log;
};

TEST(MemorySettings, AbsentKeysReadZeroAndWritesReadBack) {
    MemorySettings s;
    // A missing key and a stored 0 both read as 0; has() is what tells them apart.
    EXPECT_EQ(s.get_int("consent"), 0);
    EXPECT_FALSE(s.has("consent"));
    s.set_int("consent", 1);
    s.set_int("consent", -7);
    EXPECT_EQ(s.get_int("consent"), -7);
    EXPECT_TRUE(s.has("consent"));
    EXPECT_TRUE(s.storage().file.empty());
}

TEST_F(SettingsStore, ValuesReadBackAndSurviveReopening) {
    // If keys were pasted into the SQL text, the quote would end the literal and the rest would
    // run as a statement. The key has to come back as plain data.
    const std::string odd_key = "it's \"odd\"; DROP TABLE settings; --";
    {
        // Neither "nested" nor "data" exists yet, so opening has to create both. The inner block
        // closes this store, so the second one must get its values from the file.
        auto s = open_settings(dir / "nested" / "data", log);
        EXPECT_EQ(s->get_int("blushon1"), 0);
        EXPECT_FALSE(s->has("blushon1"));
        s->set_int("blushon1", 1);
        s->set_int("coins", 5);
        s->set_int("coins", 120);
        s->set_int("low", INT32_MIN);
        s->set_int("high", INT32_MAX);
        s->set_int(odd_key, 3);
        EXPECT_EQ(s->get_int("coins"), 120);
        EXPECT_TRUE(s->has("blushon1"));
    }
    auto s = open_settings(dir / "nested" / "data", log);
    EXPECT_EQ(s->storage().file, dir / "nested" / "data" / "settings.db");
    EXPECT_EQ(s->get_int("blushon1"), 1);
    EXPECT_EQ(s->get_int("coins"), 120);
    EXPECT_EQ(s->get_int("low"), INT32_MIN);
    EXPECT_EQ(s->get_int("high"), INT32_MAX);
    EXPECT_EQ(s->get_int(odd_key), 3);
    EXPECT_EQ(s->get_int("never_set"), 0);
    EXPECT_FALSE(s->has("never_set"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(SettingsStore, UsesWalWithFullSyncAndCommitsEachWrite) {
    auto s = open_settings(dir, log);
    SettingsStorage info = s->storage();
    EXPECT_EQ(info.file, db_file());
    EXPECT_EQ(info.journal_mode, "wal");
    // In WAL mode FULL syncs the log at each commit, while NORMAL may lose the latest commits in a
    // power cut. The tests that kill a process cannot show this difference, because data already
    // handed to the system outlives the process, so the setting is checked directly.
    EXPECT_EQ(info.synchronous, 2);  // FULL

    s->set_int("consent", 1);
    RawDb other(db_file());
    EXPECT_EQ(other.text("PRAGMA journal_mode"), "wal");
    // Visible to another connection at once: the write was committed, not left in a transaction.
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = 'consent'"), "1");
}

// One way for settings.db to be unusable: make() puts the file in place before the store is
// opened.
struct BrokenCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
};

// Gives gtest a readable name in its messages; it would otherwise dump the bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenSettingsFile : public SettingsStore,
                           public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSettingsFile, IsMovedAsideAndPlayGoesOnWithFreshSettings) {
    GetParam().make(db_file());
    // The old contents must be read before opening, because afterwards a fresh database stands
    // under the same name.
    const std::string old_bytes = read_bytes(db_file());
    const bool had_wal = fs::exists(db_file().string() + "-wal");
    const std::string old_wal = had_wal ? read_bytes(db_file().string() + "-wal") : "";

    auto s = open_settings(dir, log);

    // The sorted list starts with the database itself, and the checks below build the name of its
    // -wal from that entry.
    auto aside = broken_files();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.front().filename().string().find("-wal"), std::string::npos);
    EXPECT_TRUE(read_bytes(aside.front()) == old_bytes) << "aside file differs from the old one";
    if (had_wal) {
        // SQLite finds a log by the database's name plus "-wal", so the pair must keep matching
        // names to stay readable together. The fresh database may have a -wal of its own by now;
        // hence the next check compares contents and does not demand that the file is absent.
        EXPECT_TRUE(read_bytes(aside.front().string() + "-wal") == old_wal);
        EXPECT_FALSE(fs::exists(db_file().string() + "-wal") &&
                     read_bytes(db_file().string() + "-wal") == old_wal);
    }

    EXPECT_EQ(s->storage().file, db_file()) << "fell back to memory instead of a fresh database";
    EXPECT_EQ(s->get_int("coins"), 0);
    s->set_int("coins", 9);
    // The first store is still open here, so this second one sees the 9 because it was committed,
    // not because closing flushed it.
    EXPECT_EQ(open_settings(dir, log)->get_int("coins"), 9);

    ASSERT_FALSE(log.entries().empty());
    // Moving a broken file aside is a warning, not an error, since play goes on with storage that
    // works. The message has to name the new file so that it can be found.
    EXPECT_EQ(log.entries().front().level, Log::Level::Warn);
    EXPECT_TRUE(log.contains(aside.front().filename().string())) << log.entries().front().text;
    EXPECT_EQ(log.error_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenSettingsFile,
    ::testing::Values(
        BrokenCase{"GarbageBytesWithStaleWal",
                   [](const fs::path& f) {
                       // These bytes have no SQLite header. The -wal beside them belongs to no
                       // database and has to be moved along with the file.
                       write_bytes(f, std::string(3000, '\x5a') + "not a database at all");
                       write_bytes(f.string() + "-wal", "stale wal bytes");
                   }},
        BrokenCase{"OtherDatabaseSchema",
                   [](const fs::path& f) {
                       // A sound SQLite file with a table of the right name but other columns, so
                       // checking that the file opens, or that the table exists, is not enough.
                       RawDb db(f);
                       db.exec("CREATE TABLE settings (name TEXT, amount INTEGER)");
                       db.exec("INSERT INTO settings VALUES ('coins', 4)");
                   }},
        BrokenCase{"KeyWithoutPrimaryKey",
                   [](const fs::path& f) {
                       // The column names are right, but nothing makes key unique, so one key
                       // could have several rows.
                       RawDb(f).exec("CREATE TABLE settings (key TEXT, value INTEGER)");
                   }},
        BrokenCase{"CorruptPages",
                   [](const fs::path& f) {
                       {
                           // The connection must close before the bytes are read back below, so
                           // that the rows are in the file.
                           RawDb db(f);
                           db.exec("CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER)");
                           // Adds 2000 rows with keys such as key_1 followed by 40 x's, enough to
                           // spread the table and its index over many pages.
                           db.exec(
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 2000) INSERT INTO settings SELECT 'key_' || i || "
                               "printf('%.40c', 'x'), i FROM n");
                       }
                       std::string bytes = read_bytes(f);
                       ASSERT_GT(bytes.size(), 3 * 4096u);
                       // With 4096-byte pages this overwrites bytes 4104 to 12287, which is pages
                       // 2 and 3 except for the first 8 bytes of page 2. Page 1, with the header
                       // and the schema, stays intact, so the file still looks like a proper
                       // settings database until its contents are read.
                       for (std::size_t i = 4096 + 8; i < 3 * 4096; ++i) bytes[i] = '\xff';
                       write_bytes(f, bytes);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings files that are not files: each refused at once (a FIFO would block the first read
// for ever), saying which file and why; the database is never set aside for a side file, and
// whatever was there is left exactly as it was.
TEST_F(SettingsStore, FilesThatAreNotFilesAreRefusedAtOnceAndNothingIsSetAside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& db)> make;
        const char* says;
        std::int64_t coins;  // read this run: the main file's own values when it alone is sound
    };
    // The device case reaches /dev/zero through a link and is reported as a device, so for the
    // database itself it is the target that counts. For the -wal the link alone is reason to
    // refuse, though it leads to a regular file.
    const Case cases[] = {
        {"FifoDatabase", [](const fs::path& db) { ASSERT_EQ(mkfifo(db.c_str(), 0644), 0); },
         "settings.db is a FIFO, not a regular file; it is left as it is", 0},
        {"DeviceDatabase", [](const fs::path& db) { fs::create_symlink("/dev/zero", db); },
         "settings.db is a device, not a regular file", 0},
        {"FolderDatabase", [](const fs::path& db) { fs::create_directory(db); }, "settings.db is a folder", 0},
        {"LinkedWal",
         [](const fs::path& db) {
             // The temporary store closes at the end of this statement. SQLite then folds the log
             // into the database and removes the side files, which frees the -wal name for the
             // link.
             open_settings_for_test(db.parent_path())->set_int("coins", 5);
             write_bytes(db.parent_path() / "elsewhere", "");
             fs::create_symlink(db.parent_path() / "elsewhere", db.string() + "-wal");
         },
         "settings.db-wal is a symbolic link, not a regular file, refused; using the values in", 5},
        {"FifoShm",
         [](const fs::path& db) {
             open_settings_for_test(db.parent_path())->set_int("coins", 5);
             ASSERT_EQ(mkfifo((db.string() + "-shm").c_str(), 0644), 0);
         },
         "settings.db-shm is a FIFO, not a regular file, refused", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's directory, so it is emptied for each one. The log is new
        // as well, which makes the single expected error belong to this case.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log case_log;
        case_log.set_quiet(true);
        c.make(db_file());
        std::map<std::string, fs::file_type> before;
        // symlink_status looks at the link and not at its target. Names and types are compared
        // because reading the contents of a FIFO would block.
        for (const auto& e : fs::directory_iterator(dir)) before[e.path().filename().string()] = e.symlink_status().type();

        auto s = open_settings(dir, case_log);
        EXPECT_EQ(s->get_int("coins"), c.coins);
        s->set_int("coins", 7);  // kept for the run only
        EXPECT_EQ(s->get_int("coins"), 7);
        EXPECT_EQ(case_log.error_count(), 1);
        EXPECT_TRUE(case_log.contains(c.says)) << (case_log.entries().empty() ? "" : case_log.entries().front().text);
        EXPECT_TRUE(broken_files().empty());
        std::map<std::string, fs::file_type> after;
        for (const auto& e : fs::directory_iterator(dir)) after[e.path().filename().string()] = e.symlink_status().type();
        EXPECT_EQ(before, after) << "a file was made, moved or changed";
        if (!c.coins) continue;
        // Once a grown-up takes the odd side file away, the progress is all there.
        s.reset();
        // Removing a name that does not exist is not an error, so both lines serve either case.
        // The 5 read afterwards also shows that the 7 set above did not reach the file.
        fs::remove(db_file().string() + "-wal");
        fs::remove(db_file().string() + "-shm");
        EXPECT_EQ(open_settings(dir, case_log)->get_int("coins"), 5);
    }
}

TEST_F(SettingsStore, BrokenFilesAreNeverOverwrittenWhenMovedAsideTwice) {
    write_bytes(db_file(), std::string(2048, '\x01'));
    // The store is dropped at once and leaves a fresh, working database, which the next line
    // overwrites with different broken bytes. The two moves can follow very closely, so the new
    // names must differ even then.
    open_settings(dir, log);
    write_bytes(db_file(), std::string(2048, '\x02'));
    open_settings(dir, log);
    auto aside = broken_files();
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, so the test does not depend on which name sorts first.
    std::set<std::string> contents{read_bytes(aside[0]), read_bytes(aside[1])};
    EXPECT_EQ(contents,
              (std::set<std::string>{std::string(2048, '\x01'), std::string(2048, '\x02')}));
}

TEST_F(SettingsStore, DatabaseLockedByAnotherRunIsLeftAloneAndSettingsStayInMemory) {
    {
        auto s = open_settings(dir, log);
        s->set_int("coins", 4);
    }
    RawDb other(db_file());
    // In WAL mode BEGIN EXCLUSIVE alone still lets other connections read. Setting the locking
    // mode first shuts them out completely, so the store cannot even load its values.
    other.exec("PRAGMA locking_mode=EXCLUSIVE");
    other.exec("BEGIN EXCLUSIVE");

    auto s = open_settings(dir, log);
    // A locked database is not a broken one: moving it would take the file away from the run that
    // is using it.
    EXPECT_TRUE(broken_files().empty());
    EXPECT_TRUE(s->storage().file.empty());
    EXPECT_EQ(log.error_count(), 1);
    s->set_int("coins", 6);
    EXPECT_EQ(s->get_int("coins"), 6);

    other.exec("ROLLBACK");
    // The 4 is from before the lock; the 6 stayed in memory and was not written once the lock was
    // gone.
    EXPECT_EQ(other.text("SELECT value FROM settings WHERE key = 'coins'"), "4");
}

TEST_F(SettingsStore, UnusableDirectoryFallsBackToMemoryAndLogsAnError) {
    // A regular file in the place of a parent directory stops root too, which permission bits
    // would not.
    write_bytes(dir / "blocker", "a file where the data dir should be");
    auto s = open_settings(dir / "blocker" / "tinsel", log);
    EXPECT_TRUE(s->storage().file.empty());
    EXPECT_EQ(log.error_count(), 1);
    s->set_int("consent", 1);
    EXPECT_EQ(s->get_int("consent"), 1);
}

TEST_F(SettingsStore, SixtyFourBitValuesRoundTripAndReadClampedAsInt) {
    struct Case {
        const char* key;
        std::int64_t value;
        std::int32_t as_int;
    };
    // Reading as int clamps to the nearest limit. Keeping just the low 32 bits of 5,000,000,000
    // would give 705,032,704, and of the "edge" value 2,147,483,648 would give -2,147,483,648.
    const Case cases[] = {
        {"coins", 5'000'000'000, INT32_MAX},
        {"debt", -5'000'000'000, INT32_MIN},
        {"max", INT64_MAX, INT32_MAX},
        {"min", INT64_MIN, INT32_MIN},
        {"edge", std::int64_t{INT32_MAX} + 1, INT32_MAX},
        {"small", -42, -42},
    };
    // The memory store goes through the same table, so both kinds of store are held to the same
    // clamping.
    MemorySettings memory;
    {
        auto s = open_settings(dir, log);
        for (const Case& c : cases) {
            s->set_int64(c.key, c.value);
            memory.set_int64(c.key, c.value);
        }
    }
    auto s = open_settings(dir, log);
    for (const Case& c : cases) {
        EXPECT_EQ(s->get_int64(c.key), c.value) << c.key;
        EXPECT_EQ(s->get_int(c.key), c.as_int) << c.key << ": clamped, never wrapped";
        EXPECT_EQ(memory.get_int64(c.key), c.value) << c.key;
        EXPECT_EQ(memory.get_int(c.key), c.as_int) << c.key;
    }
    EXPECT_EQ(RawDb(db_file()).text("SELECT value FROM settings WHERE key = 'coins'"), "5000000000");
    EXPECT_TRUE(log.entries().empty());
}

// Runs `scenario` in a child process that cannot write where permissions forbid it: as root,
// chmod stops nothing, so the child gives up root first (and owns the test folder instead).
// The child's failures come back as text; empty means it passed.
std::string run_unprivileged(const fs::path& dir, const std::function<std::string()>& scenario) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(fds[0]);
        std::string out;
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            std::error_code ec;
            // lchown changes a link itself and not what it points to, so nothing outside the test
            // folder changes owner.
            for (auto& e : fs::recursive_directory_iterator(dir, ec)) (void)!lchown(e.path().c_str(), nobody, nobody);
            (void)!lchown(dir.c_str(), nobody, nobody);
            // The order matters: once setuid has given up root, the process may no longer change
            // its groups or its group id.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) out = "cannot drop root";
        }
        // The scenario returns its complaints as text and must not rely on EXPECT, whose record
        // would stay in the child's memory.
        if (out.empty()) out = scenario();
        (void)!write(fds[1], out.data(), out.size());
        // _exit leaves without running exit handlers or flushing output buffers copied from the
        // parent, and keeps the child from going on into the remaining tests.
        _exit(0);
    }
    // While the parent holds a write end, its own read would never see the end of the pipe.
    close(fds[1]);
    std::string out;
    char buf[512];
    // The pipe is emptied before waiting. Waiting first could hang, with the child blocked on a
    // full pipe and the parent blocked on the child.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed may have sent no text, which would look like a pass without this
    // addition.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " child ended with status " + std::to_string(status);
    return out;
}

// A directory's mode matters as much as the file's: SQLite makes the -wal and -shm beside the
// database, and 0555 allows listing and opening but no new files.
struct ReadOnlyCase {
    const char* name;
    bool leave_wal;     // the last run was killed: its writes are still in the -wal
    mode_t file_mode;   // of the database and its -wal and -shm
    mode_t dir_mode;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlySettings : public SettingsStore, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    void TearDown() override {
        // Without write permission on the directory an ordinary user could not delete its
        // contents, so this must come before the base class cleans up.
        fs::permissions(dir, fs::perms::owner_all);
        SettingsStore::TearDown();
    }
};

TEST_P(ReadOnlySettings, AreReadAndChangesKeptInMemoryWithOneLogLine) {
    const ReadOnlyCase& c = GetParam();
    {
        auto s = open_settings(dir, log);
        s->set_int("consent", 1);
        s->set_int("mascara1", 1);
        s->set_int64("coin", 6'000'000'000);
    }
    if (c.leave_wal) {
        // A connection that ends without a checkpoint, as a killed run does.
        RawDb db(db_file());
        // Closing the last connection normally copies the log into the database and deletes it.
        // With this set, the blushon1 row stays in the -wal, so a store that read the main file
        // alone would miss it.
        sqlite3_db_config(db.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.exec("INSERT OR REPLACE INTO settings VALUES ('blushon1', 1)");
    }
    if (c.leave_wal) {
        // Guards the setup: with an empty -wal the case would pass without testing anything.
        ASSERT_GT(fs::file_size(db_file().string() + "-wal"), 0u);
    }
    // In the cases without a leftover -wal the side files are normally gone; chmod then fails for
    // those names and the result is ignored.
    for (const char* suffix : {"", "-wal", "-shm"})
        chmod((db_file().string() + suffix).c_str(), c.file_mode);
    chmod(dir.c_str(), c.dir_mode);
    const std::string before = read_bytes(db_file());

    std::string failures = run_unprivileged(dir, [&] {
        std::string f;
        // Collects complaints instead of stopping at the first, so one run reports everything that
        // went wrong.
        auto expect = [&](bool ok, const std::string& what) { if (!ok) f += what + "; "; };
        Log child_log;
        child_log.set_quiet(true);
        auto s = open_settings(dir, child_log);
        SettingsStorage info = s->storage();
        expect(info.file == db_file(), "not read from the file: " + info.file.string());
        expect(info.read_only, "not marked read-only");
        expect(s->get_int("consent") == 1, "consent lost");
        expect(s->get_int("mascara1") == 1, "unlock lost");
        expect(s->get_int64("coin") == 6'000'000'000, "coins lost");
        expect(!c.leave_wal || s->get_int("blushon1") == 1, "the write still in the -wal was lost");
        s->set_int("consent", 0);
        s->set_int("eyelash1", 1);
        s->set_int("eyelash1", 2);
        expect(s->get_int("consent") == 0 && s->get_int("eyelash1") == 2, "changes not kept for the run");
        // Three changes were made above, yet there must still be one line in total: the notice is
        // not repeated for each write.
        expect(child_log.entries().size() == 1, std::to_string(child_log.entries().size()) + " log lines");
        expect(child_log.error_count() == 0, "logged as an error");
        expect(child_log.contains("can only be read") && child_log.contains("kept in memory only"),
               "log: " + (child_log.entries().empty() ? std::string() : child_log.entries().front().text));
        return f;
    });
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(broken_files().empty());
    // Besides the refused changes, this rules out that the rows waiting in the -wal were copied
    // into the database.
    EXPECT_TRUE(read_bytes(db_file()) == before) << "the read-only file was changed";
}

INSTANTIATE_TEST_SUITE_P(Settings, ReadOnlySettings,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", false, 0444, 0755},
                                           ReadOnlyCase{"ReadOnlyDirectory", false, 0644, 0555},
                                           ReadOnlyCase{"ReadOnlyFileAndDirectory", false, 0444, 0555},
                                           ReadOnlyCase{"ReadOnlyFilesAfterAKilledRun", true, 0444, 0555}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, ReadOnlyEmptyDirectorySaysItCannotCreateTheFile) {
    // There is no database to read here, so unlike the read-only cases above this one counts as an
    // error and leaves the store in memory.
    chmod(dir.c_str(), 0555);
    std::string failures = run_unprivileged(dir, [&] {
        std::string f;
        Log child_log;
        child_log.set_quiet(true);
        auto s = open_settings(dir, child_log);
        if (!s->storage().file.empty()) f += "claims a file; ";
        s->set_int("consent", 1);
        if (s->get_int("consent") != 1) f += "change not kept for the run; ";
        const std::string text = child_log.entries().empty() ? "" : child_log.entries().front().text;
        if (child_log.entries().size() != 1 || child_log.error_count() != 1) f += "not one error: " + text + "; ";
        if (text.find("cannot create " + db_file().string()) == std::string::npos) f += "log: " + text + "; ";
        if (text.find("move") != std::string::npos) f += "speaks of moving a file that does not exist: " + text;
        return f;
    });
    // This test uses the plain fixture, whose cleanup does not restore permissions. Problems in
    // the child come back as text, so this line is reached before they are reported.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(failures, "");
    EXPECT_FALSE(fs::exists(db_file()));
}

TEST_F(SettingsStore, FailedWriteIsLoggedAndKeptForTheRun) {
    auto s = open_settings(dir, log);
    s->set_int("coins", 1);
    // Drops the table behind the open store's back, which makes its next write fail inside SQLite.
    RawDb(db_file()).exec("DROP TABLE settings");

    s->set_int("coins", 2);
    EXPECT_EQ(s->get_int("coins"), 2);
    EXPECT_EQ(log.error_count(), 1);
    EXPECT_TRUE(log.contains("coins"));

    // A full disk fails every write: one line says so, the rest are counted, not repeated.
    for (int i = 0; i < 995; ++i) s->set_int("k" + std::to_string(i), i);
    // The sum starts from the value kept in memory, 2 + 3 = 5, as the database can no longer
    // supply one. This is also failed write number 997: one for coins, 995 in the loop and this
    // one.
    EXPECT_EQ(s->add_int64("coins", 3), 5);
    EXPECT_EQ(log.error_count(), 1);
    // The closing count is logged when the store is destroyed, so the log ends with two lines: the
    // first error and the total.
    s.reset();
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.contains("997 writes")) << log.entries().back().text;
}

TEST_F(SettingsStore, EveryAcknowledgedWriteSurvivesTheProcessBeingKilled) {
    constexpr int kill_after = 200;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Log child_log;
        child_log.set_quiet(true);
        auto s = open_settings(dir, child_log);
        if (s->storage().file.empty()) _exit(3);
        for (std::int32_t i = 0; i < 1000000; ++i) {
            // The value i * 3 + 1 is at least 1, so a lost key, which would read 0, cannot be
            // mistaken for a kept one.
            s->set_int("k" + std::to_string(i), i * 3 + 1);
            // Sent only after set_int has returned, which is what makes the write acknowledged. So
            // small a write to a pipe is not split, so the parent reads whole numbers.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    // The kill ends the child's write end; with the parent's copy closed too, the loop below sees
    // the end of the pipe.
    close(fds[1]);

    std::int32_t index = 0;
    int acknowledged = 0;
    bool killed = false;
    // Goes on reading after the kill, because numbers already in the pipe stand for finished
    // writes as well. The final count can therefore be above 200.
    while (read(fds[0], &index, sizeof index) == sizeof index) {
        ASSERT_EQ(index, acknowledged);
        ++acknowledged;
        if (acknowledged == kill_after) {
            kill(child, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(killed) << "child stopped after " << acknowledged << " writes, status " << status;
    // Confirms that the signal ended the child, and not an early exit of its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto s = open_settings(dir, log);
    ASSERT_FALSE(s->storage().file.empty());
    EXPECT_TRUE(broken_files().empty());
    for (int i = 0; i < acknowledged; ++i)
        ASSERT_EQ(s->get_int("k" + std::to_string(i)), i * 3 + 1)
            << "acknowledged write " << i << " lost";
}

int env_int(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Seeded kills at random points of a stream of writes, each a moment after some acknowledged
// write, so they land in the middle of writes, commits and the recovery at open. Writes reuse
// keys, so a replaced value must survive too. TINSEL_SETTINGS_KILLS and TINSEL_SETTINGS_SEED
// set the run (README: the long run).
TEST_F(SettingsStore, RandomKillsDuringWritesLoseNoAcknowledgedWriteAndLeaveASoundDatabase) {
    const int kills = env_int("TINSEL_SETTINGS_KILLS", 40);
    std::mt19937 rng(static_cast<unsigned>(env_int("TINSEL_SETTINGS_SEED", 15)));
    // Each round starts 7 keys further on among 257, so rounds overlap: round 1 begins at k7,
    // which round 0 wrote as its eighth key. Past 257 writes a round also replaces its own values.
    auto key_of = [](int round, int i) { return "k" + std::to_string((round * 7 + i) % 257); };
    // The round sits in the upper 32 bits and the index in the lower ones, so value_of(2, 5) is
    // 8,589,934,597. No two writes share a value, and a stale one can be told from its
    // replacement.
    auto value_of = [](int round, int i) { return (std::int64_t{round} << 32) | i; };
    std::map<std::string, std::int64_t> kept;  // every acknowledged value, by key
    long acknowledged_total = 0;
    for (int round = 0; round < kills; ++round) {
        // Both numbers are drawn in the parent before the fork, so a seed repeats the same plan,
        // though the exact instant of each kill still depends on timing.
        const int acks_before_kill = std::uniform_int_distribution<int>(0, 30)(rng);
        const int delay_us = std::uniform_int_distribution<int>(0, 3000)(rng);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Log child_log;
            child_log.set_quiet(true);
            auto s = open_settings(dir, child_log);
            if (s->storage().file.empty()) _exit(3);
            for (int i = 0; i < 1000000; ++i) {
                s->set_int64(key_of(round, i), value_of(round, i));
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
            }
            _exit(0);
        }
        close(fds[1]);
        int acked = 0, index = 0;
        bool killed = false;
        auto kill_now = [&] {
            usleep(static_cast<useconds_t>(delay_us));
            kill(child, SIGKILL);
            killed = true;
        };
        // With no acknowledgement to wait for, the kill can strike while the child is still
        // opening the database.
        if (acks_before_kill == 0) kill_now();
        while (read(fds[0], &index, sizeof index) == sizeof index) {
            ASSERT_EQ(index, acked);
            // Later writes to a key replace earlier ones here in the order they were acknowledged,
            // including those drained from the pipe after the kill.
            kept[key_of(round, index)] = value_of(round, index);
            ++acked;
            if (!killed && acked == acks_before_kill) kill_now();
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": child ended with status " << status;
        acknowledged_total += acked;

        EXPECT_EQ(RawDb(db_file()).text("PRAGMA integrity_check"), "ok") << "round " << round;
        auto s = open_settings(dir, log);
        ASSERT_FALSE(s->storage().file.empty()) << "round " << round;
        ASSERT_TRUE(broken_files().empty()) << "round " << round;
        // The write after the last acknowledged one may have landed or not; both are sound.
        const std::string in_flight = key_of(round, acked);
        for (auto& [key, value] : kept) {
            const std::int64_t got = s->get_int64(key);
            // Indexes start at 0, so after 5 acknowledgements 0 to 4 are certain and 5 is the one
            // in flight. Its key may hold the new value or the earlier one; anything else counts
            // as a loss.
            if (key == in_flight && got == value_of(round, acked)) continue;
            ASSERT_EQ(got, value) << "round " << round << ": acknowledged write of " << key << " lost";
        }
        // Takes over whichever outcome the in-flight write had. Otherwise a write that did land
        // would look like a lost older value in the next round.
        if (s->has(in_flight)) kept[in_flight] = s->get_int64(in_flight);
    }
    // Recovering after a kill is ordinary work for the store, so no round may leave a log line.
    EXPECT_EQ(log.entries().size(), 0u) << log.entries().front().text;
    std::cout << kills << " kills, " << acknowledged_total << " acknowledged writes, none lost\n";
}

// Two runs on one settings.db paying coins in and buying with them at once, as two kitchen
// windows would: every payment and purchase each run was told succeeded is in the final balance,
// no item is bought twice and the balance never pays for more than it holds.
TEST_F(SettingsStore, TwoProcessesPayingAndBuyingAtOnceLoseNoCoins) {
    // Sent through the pipe as raw bytes, which works because both ends are the same program. The
    // unused fields stay 0, so paid - price is right for a payment and a purchase alike.
    struct Confirmed {
        std::int32_t paid = 0;    // coins added
        std::int32_t bought = -1; // the item bought, or -1
        std::int32_t price = 0;
    };
    constexpr int runs = 2, operations = 300, items = 40;
    open_settings(dir, log);  // the file exists before both start
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<std::pair<pid_t, int>> children;
    for (int run = 0; run < runs; ++run) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            // The child inherited this write end. If it kept it open, its own read below would
            // wait for ever.
            close(go[1]);
            Log child_log;
            child_log.set_quiet(true);
            auto s = open_settings(dir, child_log);
            if (s->storage().file.empty()) _exit(3);
            char c;
            // Nothing is ever written to this pipe; read returns 0 once the last write end is
            // closed, which releases both children together.
            if (read(go[0], &c, 1) != 0) _exit(4);  // both start when the pipe closes
            std::mt19937 rng(static_cast<unsigned>(run + 1));
            for (int i = 0; i < operations; ++i) {
                Confirmed done;
                if (rng() % 3 == 0) {
                    const int item = static_cast<int>(rng() % items), price = 60 + static_cast<int>(rng() % 90);
                    // A refusal, because the item is already owned or the balance is too low,
                    // changes nothing and is not reported. The parent thus adds up confirmed
                    // changes only.
                    if (!s->buy("coin", price, "lock" + std::to_string(item))) continue;
                    done.bought = item;
                    done.price = price;
                } else {
                    done.paid = 50 + static_cast<int>(rng() % 50);
                    s->add_int64("coin", done.paid);
                }
                if (write(fds[1], &done, sizeof done) != sizeof done) _exit(5);
            }
            // A logged error fails the run: two stores competing for the file must wait for each
            // other, not drop a write.
            _exit(child_log.error_count() == 0 ? 0 : 6);
        }
        // Must happen before the next fork, or the second child would inherit this write end and
        // delay the end of the first child's pipe.
        close(fds[1]);
        children.push_back({child, fds[0]});
    }
    close(go[0]);
    close(go[1]);

    std::int64_t expected = 0;
    std::map<int, int> times_bought;
    int purchases = 0;
    // The pipes are read one after the other. At most 300 records of 12 bytes, 3600 in all, wait
    // in the second one, little enough for the pipe to hold, so that child is not held up.
    for (auto [child, fd] : children) {
        Confirmed done;
        while (read(fd, &done, sizeof done) == sizeof done) {
            expected += done.paid - done.price;
            if (done.bought >= 0) ++times_bought[done.bought], ++purchases;
        }
        close(fd);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    auto s = open_settings(dir, log);
    EXPECT_EQ(s->get_int64("coin"), expected);
    EXPECT_GE(s->get_int64("coin"), 0);
    // Makes sure that buying really took place; with nearly all purchases refused, the checks on
    // items would prove little.
    EXPECT_GT(purchases, 10);
    for (int item = 0; item < items; ++item) {
        EXPECT_LE(times_bought[item], 1) << "item " << item << " paid for twice";
        // A bought item's key holds 1 and an unbought one reads 0, so it must equal the number of
        // confirmed purchases.
        EXPECT_EQ(s->get_int("lock" + std::to_string(item)), times_bought[item]) << "item " << item;
    }
}

TEST_F(SettingsStore, ABuyTheStoredBalanceCannotPayIsRefusedEvenIfThisRunReadMore) {
    auto s = open_settings(dir, log);
    s->set_int("coin", 100);
    // This store last saw 100, enough for the 50 asked below. The refusal has to come from the 30
    // now in the database.
    RawDb(db_file()).exec("UPDATE settings SET value = 30 WHERE key = 'coin'");  // another run spent it
    EXPECT_FALSE(s->buy("coin", 50, "lock"));
    // The refused purchase also brought this store up to date with the stored balance.
    EXPECT_EQ(s->get_int("coin"), 30);
    EXPECT_EQ(s->get_int("lock"), 0);
    // From here the balance goes 30 + 25 = 55, then 55 - 50 = 5. The second purchase costs 1 and
    // could be paid, so it is refused because the item is already owned.
    EXPECT_EQ(s->add_int64("coin", 25), 55);
    EXPECT_TRUE(s->buy("coin", 50, "lock"));
    EXPECT_FALSE(s->buy("coin", 1, "lock")) << "bought twice";
    // Taking away a negative price would raise the balance, and with INT64_MIN the subtraction
    // would overflow.
    EXPECT_FALSE(s->buy("coin", INT64_MIN, "other")) << "a negative price pays nobody";
    EXPECT_EQ(RawDb(db_file()).text("SELECT value FROM settings WHERE key = 'coin'"), "5");
    EXPECT_EQ(log.error_count(), 0);
}

TEST(DefaultDataDir, PrefersXdgDataHomeThenHome) {
    // Copies the value, since a later setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from one set to an empty string, so restore can bring back
    // either state.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    auto xdg = keep("XDG_DATA_HOME");
    auto home = keep("HOME");

    setenv("HOME", "/home/kid", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(default_data_dir(), fs::path("/data/xdg/tinsel"));
    // A variable that is set but empty counts as unset, so the path falls back to HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(default_data_dir(), fs::path("/home/kid/.local/share/tinsel"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(default_data_dir(), fs::path("/home/kid/.local/share/tinsel"));

    // The environment belongs to the whole process, so later tests would see the changed values.
    // The checks above do not end the test when they fail, so this is still reached.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

}  // namespace
}  // namespace tinsel
