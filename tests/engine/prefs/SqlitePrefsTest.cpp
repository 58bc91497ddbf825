// SqlitePrefs on disk: durability, damaged and foreign files, unwritable folders, the default path.

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "PrefsTestUtil.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrefsPath.h"
#include "engine/prefs/SqlitePrefs.h"

namespace {

using engine::SqlitePrefs;
using prefs_test::exists;
using prefs_test::inChild;
using prefs_test::listFolder;
using prefs_test::querySql;
using prefs_test::readBytes;
using prefs_test::runSql;
using prefs_test::TempDir;
using prefs_test::writeBytes;
using namespace std::string_literals;

// YYYYMMDDTHHMMSSZ
bool isUtcStamp(std::string_view text) {
    // The adjacent literals join into one 16-character pattern in which d stands for a digit and T
    // and Z for themselves. Only the shape is checked, so 99999999T999999Z would pass as well.
    constexpr std::string_view shape =
        "dddddddd"
        "T"
        "dddddd"
        "Z";
    // Equal lengths are settled first, so that text[i] below stays in range.
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ok = shape[i] == 'd' ? (text[i] >= '0' && text[i] <= '9') : text[i] == shape[i];
        if (!ok) return false;
    }
    return true;
}

TEST(SqlitePrefs, ValuesSurviveReopening) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        // This store must be closed before the file is opened again below, since a second store on
        // a file still in use is turned away. The end of the block does that.
        auto p = SqlitePrefs::open(path);
        p->setInt("levels", 12);
        p->setFloat("volume", 0.25f);
        p->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        // The s suffix carries the string past its NUL byte, so the x after it shows whether the
        // whole value was stored.
        p->setString("name", "caf\u00e9 '\"\0x"s);
        p->setString("", "empty key");
        p->setInt("a\0"s, 2);
        p->setInt("gone", 1);
        p->deleteKey("gone");
        p->setInt("changed", 1);
        p->setString("changed", "now a string");
        // Reads a default from a key that was never set; after reopening, the key must still be
        // absent.
        EXPECT_EQ(p->getInt("only-read", 5), 5);
    }
    auto p = SqlitePrefs::open(path);
    EXPECT_FALSE(p->movedAsidePath().has_value());
    EXPECT_EQ(p->getInt("levels"), 12);
    EXPECT_EQ(p->getFloat("volume"), 0.25f);
    // The default is 1, so a NaN that was lost on the way to the file can't pass for one that was
    // kept.
    EXPECT_TRUE(std::isnan(p->getFloat("nan", 1.0f)));
    EXPECT_EQ(p->getString("name"), "caf\u00e9 '\"\0x"s);
    EXPECT_EQ(p->getString(""), "empty key");
    EXPECT_EQ(p->getInt("a\0"s), 2);
    EXPECT_FALSE(p->hasKey("a"));
    EXPECT_FALSE(p->hasKey("gone"));
    EXPECT_EQ(p->getInt("changed", -1), -1);
    EXPECT_EQ(p->getString("changed"), "now a string");
    EXPECT_FALSE(p->hasKey("only-read"));
}

TEST(SqlitePrefs, SetReachesTheFileBeforeReturning) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    auto p = SqlitePrefs::open(path);
    p->setInt("levels", 42);
    // Another connection sees the committed row while the store is still open.
    EXPECT_EQ(
        querySql(path, "SELECT type || ':' || value FROM prefs WHERE key = CAST('levels' AS BLOB)"),
        "int:42");
    // WAL mode is recorded in the database file, so this separate connection reports it too.
    EXPECT_EQ(querySql(path, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(querySql(path, "PRAGMA user_version"), std::to_string(SqlitePrefs::kSchemaVersion));
}

TEST(SqlitePrefs, ValuesSurviveSigkillRightAfterASet) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // SIGKILL runs no destructors, so the child's store is never closed and whatever survives was
    // written by the set calls themselves. It has to be a child, as the signal ends the whole
    // process.
    const int status = inChild([&] {
        auto p = SqlitePrefs::open(path);
        p->setInt("levels", 7);
        p->setString("name", "killed");
        p->setFloat("volume", 0.5f);
        raise(SIGKILL);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_TRUE(exists(path + "-wal"));  // the writes were in the WAL, not yet checkpointed

    engine::log::Capture log;
    // The leftover WAL is the normal trace of a crash. Opening has to recover the values from it
    // and not take the file for a damaged one.
    auto p = SqlitePrefs::open(path);
    EXPECT_FALSE(p->movedAsidePath().has_value()) << log.text();
    EXPECT_EQ(p->getInt("levels"), 7);
    EXPECT_EQ(p->getString("name"), "killed");
    EXPECT_EQ(p->getFloat("volume"), 0.5f);
}

TEST(SqlitePrefs, CreatesMissingParentFolders) {
    TempDir dir;
    const std::string path = dir.file("a/b/c/prefs.sqlite");
    // The temporary store lives until the end of this statement, so it is closed before the next
    // line opens the same path.
    SqlitePrefs::open(path)->setInt("k", 1);
    EXPECT_EQ(SqlitePrefs::open(path)->getInt("k"), 1);
}

TEST(SqlitePrefs, AdoptsAnEmptyFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // SQLite accepts a zero-length file as an empty database, so this one is taken over and not
    // moved aside.
    writeBytes(path, "");
    auto p = SqlitePrefs::open(path);
    EXPECT_FALSE(p->movedAsidePath().has_value());
    EXPECT_TRUE(p->isPersistent());
    p->setInt("k", 3);
    // Closes the store first, as the next open would otherwise find it held.
    p.reset();
    EXPECT_EQ(SqlitePrefs::open(path)->getInt("k"), 3);
}

// ---- Files that are not ours: preserved byte for byte, and the store starts empty. ----

struct DamagedCase {
    const char* name;
    // Writes the bad file at the path; "k" must be readable in it if the store took it as good.
    std::function<void(const std::string& path)> make;
};

// Builds a good store and cuts its file. A positive cut is the number of bytes kept, a negative
// one the number dropped from the end: 60 leaves 60 bytes, and -100 leaves size - 100.
void makeTruncated(const std::string& path, long cut) {
    {
        auto p = SqlitePrefs::open(path);
        for (int i = 0; i < 200; ++i)
            p->setString(std::to_string(i), std::string(100, 'v'));
        p->setInt("k", 1);
    }
    // Measured after the store has closed, when SQLite has moved the WAL's pages into the main
    // file.
    const auto size = static_cast<long>(std::filesystem::file_size(path));
    // Requires more than 16384 bytes, so that keeping 8192 loses over half of the file.
    ASSERT_GT(size, 4 * 4096);
    ASSERT_EQ(truncate(path.c_str(), cut > 0 ? cut : size + cut), 0);
}

const DamagedCase kDamagedCases[] = {
    {"TruncatedToHalf", [](const std::string& path) { makeTruncated(path, 8192); }},
    {"TruncatedInsideTheLastPage", [](const std::string& path) { makeTruncated(path, -100); }},
    {"TruncatedInsideTheHeader", [](const std::string& path) { makeTruncated(path, 60); }},
    {"RandomBytes",
     [](const std::string& path) {
         // The fixed seed yields the same bytes on each run, so a failure can be repeated.
         std::mt19937 random(1234);
         std::string bytes(8192, '\0');
         for (char& c : bytes)
             c = static_cast<char>(random());
         writeBytes(path, bytes);
     }},
    {"ForeignSchema",
     [](const std::string& path) {
         runSql(path,
                "CREATE TABLE settings (name TEXT, val TEXT);"
                "INSERT INTO settings VALUES ('k', '1');");
     }},
    {"ForeignPrefsTable",
     [](const std::string& path) {
         // This table shares the name prefs but has no type column, so matching the table name
         // alone is not enough to accept a file.
         runSql(path,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                "INSERT INTO prefs VALUES ('k', '1'); PRAGMA user_version = 1;");
     }},
    {"UnknownSchemaVersion",
     [](const std::string& path) {
         { SqlitePrefs::open(path)->setInt("k", 1); }
         // The store in the block above is closed by now, so the raw connection changes a finished
         // file in which only the version is wrong.
         runSql(path, "PRAGMA user_version = 99;");
     }},
    {"ExtraTable",
     [](const std::string& path) {
         { SqlitePrefs::open(path)->setInt("k", 1); }
         // Everything the store needs is still in place here; one table it doesn't know is enough
         // for the file to count as foreign.
         runSql(path, "CREATE TABLE other (x);");
     }},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedFile : public ::testing::TestWithParam<DamagedCase> {};

INSTANTIATE_TEST_SUITE_P(SqlitePrefs, DamagedFile, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(DamagedFile, IsMovedAsideUnchangedAndTheStoreStartsEmpty) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    GetParam().make(path);
    // A failed ASSERT inside make returns only from that function, so the test has to stop here by
    // itself.
    if (HasFatalFailure()) return;
    // Taken before the open, which moves the file and puts a new store at this path.
    const std::string original = readBytes(path);
    ASSERT_FALSE(original.empty());

    engine::log::Capture log;
    auto p = SqlitePrefs::open(path);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->movedAsidePath().has_value()) << log.text();
    const std::string aside = *p->movedAsidePath();
    const std::string prefix = path + ".corrupt-";
    // Asserted because the next line cuts off the prefix, and substr throws if the name is shorter
    // than that.
    ASSERT_EQ(aside.substr(0, prefix.size()), prefix);
    EXPECT_TRUE(isUtcStamp(aside.substr(prefix.size()))) << aside;
    EXPECT_EQ(readBytes(aside), original);
    EXPECT_TRUE(log.contains(aside, engine::log::Level::Error)) << log.text();

    EXPECT_TRUE(p->isPersistent());
    EXPECT_FALSE(p->hasKey("k"));
    p->setInt("fresh", 1);
    p.reset();
    // The replacement must itself count as a good store: opening it again moves nothing aside, and
    // the first file keeps its bytes.
    auto again = SqlitePrefs::open(path);
    EXPECT_FALSE(again->movedAsidePath().has_value());
    EXPECT_EQ(again->getInt("fresh"), 1);
    EXPECT_EQ(readBytes(aside), original);
}

TEST(SqlitePrefs, MovesTheWalAlongWithADamagedFile) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // Closing the last connection would normally copy the WAL into the main file and delete it.
    // keepWal prevents that, so the inserted row exists only in the WAL.
    runSql(path,
           "PRAGMA journal_mode = WAL; CREATE TABLE settings (name TEXT);"
           "INSERT INTO settings VALUES ('only in the wal');",
           /*keepWal=*/true);
    ASSERT_TRUE(exists(path + "-wal"));
    const std::string mainBytes = readBytes(path);
    const std::string walBytes = readBytes(path + "-wal");

    auto p = SqlitePrefs::open(path);
    ASSERT_TRUE(p->movedAsidePath().has_value());
    // SQLite finds a WAL by adding -wal to the database's name, so both files need the same new
    // name in front of that ending.
    const std::string aside = *p->movedAsidePath();
    EXPECT_EQ(readBytes(aside), mainBytes);
    EXPECT_EQ(readBytes(aside + "-wal"), walBytes);
    // Moved together, the pair still reads as the database it was.
    EXPECT_EQ(querySql(aside, "SELECT name FROM settings"), "only in the wal");
}

// The stamp in the name counts whole seconds, and both files are usually moved within the same
// one. The time alone can't keep the names apart, and a clash would cost the first file.
TEST(SqlitePrefs, EachDamagedFileGetsItsOwnName) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    writeBytes(path, "first damaged file, not a database");
    // Copies the path out, as the store that owns it is gone at the end of the statement.
    const auto first = SqlitePrefs::open(path)->movedAsidePath();
    writeBytes(path, "second damaged file, not a database");
    const auto second = SqlitePrefs::open(path)->movedAsidePath();
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(readBytes(*first), "first damaged file, not a database");
    EXPECT_EQ(readBytes(*second), "second damaged file, not a database");
}

// ---- No file can be made: the store runs in memory and says so. ----

// Opens a store that cannot be written, checks it behaves, and returns 0 when all held.
int checkInMemoryFallback(const std::string& path) {
    // Failures are numbered 1 to 4 and returned, because this also runs in a forked child, where
    // the parent sees the exit status and not the child's GoogleTest failures.
    engine::log::Capture log;
    auto p = SqlitePrefs::open(path);
    if (p == nullptr || p->access() != SqlitePrefs::Access::MemoryOnly || p->movedAsidePath()) {
        return 1;
    }
    if (!log.contains("in-memory", engine::log::Level::Error) || !p->savesFailing()) return 2;
    if (p->getInt("levels", 3) != 3) return 3;
    // Values set in memory can still be read back while the store lives, though nothing reaches a
    // disk.
    p->setInt("levels", 4);
    if (p->getInt("levels") != 4) return 4;
    return 0;
}

TEST(SqlitePrefs, ParentThatIsAFileFallsBackToMemory) {
    TempDir dir;
    // No folder can be created beneath a plain file, so the path can't be made, whatever the
    // user's rights.
    writeBytes(dir.file("blocker"), "a file where a folder should be");
    EXPECT_EQ(checkInMemoryFallback(dir.file("blocker/prefs.sqlite")), 0);
    EXPECT_EQ(readBytes(dir.file("blocker")), "a file where a folder should be");
}

// A store in a folder that cannot be written is played with as it stands, and saved once the
// folder can be written again; stores that do not exist there run on defaults.
TEST(SqlitePrefs, ReadOnlyFolderKeepsTheStoredValuesAndSavesOnceItCan) {
    TempDir dir;
    const std::string locked = dir.file("locked");
    const std::string kept = locked + "/kept.sqlite";
    ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
    {
        auto p = SqlitePrefs::open(kept);
        p->setInt("coins", 150);
        p->setString("name", "Ann");
    }
    // Read after the store has closed; the child compares against it to show that play in the
    // locked folder leaves the file alone.
    const std::string keptBytes = readBytes(kept);
    // As in a folder that was never writable by the game: no lock file beside the store.
    ASSERT_EQ(unlink((kept + ".lock").c_str()), 0);
    // Root ignores permission bits, so a root run plays as the unprivileged "nobody", who owns
    // the folder and so can make it writable again.
    constexpr uid_t kNobody = 65534;
    const bool asNobody = geteuid() == 0;
    if (asNobody) {
        for (const std::string& path : {locked, kept}) {
            ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
        }
    }
    // 0555 lets the folder be listed and entered but not gain new files, which rules out a lock
    // file, a journal or a WAL beside the store.
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    // The unprivileged user must also be able to pass through the enclosing folder to reach the
    // locked one.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);

    // Giving up root can't be undone, so it happens in a child and the parent keeps its rights.
    // The child reports through its exit code, a different one for each check.
    const int status = inChild([&] {
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 100;
        if (access(locked.c_str(), W_OK) == 0) return 101;
        // The offsets tell the two paths apart: 13 is check 3 with the folder present, 23 the same
        // check with a subfolder missing as well.
        if (int rc = checkInMemoryFallback(locked + "/prefs.sqlite")) return 10 + rc;
        if (int rc = checkInMemoryFallback(locked + "/sub/prefs.sqlite")) return 20 + rc;

        prefs_test::PrefEvents events;
        auto p = SqlitePrefs::open(kept);
        if (p->access() != SqlitePrefs::Access::ReadOnly || p->movedAsidePath()) return 30;
        if (p->getInt("coins") != 150 || p->getString("name") != "Ann") return 31;
        if (!p->savesFailing()) return 32;
        // With no lock file to be made, the store itself is locked against a second game.
        if (!SqlitePrefs::open(kept)->heldElsewhere()) return 33;
        p->setInt("coins", 300);
        // This retry must fail without losing the change: 300 stays readable and still counts as
        // unsaved.
        p->retryPending();
        if (p->getInt("coins") != 300 || !p->hasUnsavedChanges()) return 34;
        if (readBytes(kept) != keptBytes) return 35;

        if (chmod(locked.c_str(), 0755) != 0) return 36;
        // A game started now, when a lock file can be made, still finds the store taken.
        const int later = inChild([&] { return SqlitePrefs::open(kept)->heldElsewhere() ? 0 : 1; });
        if (!WIFEXITED(later) || WEXITSTATUS(later) != 0) return 39;
        // The same open store moves from read-only to persistent here, with no need to reopen it.
        p->retryPending();
        if (p->hasUnsavedChanges() || !p->isPersistent() || p->savesFailing()) return 37;
        // One event when the value is set and one when it reaches the file. The failed retry in
        // between adds none.
        if (events.take() != std::vector<std::string>{"coins=300 unsaved", "coins=300 saved"}) {
            return 38;
        }
        return 0;
    });
    // Codes 100 and 101 mean that the locked folder couldn't be set up, which says nothing about
    // the store, so the test is skipped and not failed.
    if (WIFEXITED(status) && (WEXITSTATUS(status) == 100 || WEXITSTATUS(status) == 101)) {
        GTEST_SKIP() << "cannot make a folder this process cannot write";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "child crashed: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto p = SqlitePrefs::open(kept);
    EXPECT_EQ(p->getInt("coins"), 300);
    EXPECT_EQ(p->getString("name"), "Ann");
    // The stores that could not be made left nothing behind.
    for (const std::string& name : listFolder(locked)) {
        // rfind from position 0 tests for a prefix: kept.sqlite and side files such as
        // kept.sqlite.lock pass, while a leftover prefs.sqlite or sub fails.
        EXPECT_EQ(name.rfind("kept.sqlite", 0), 0u) << name;
    }
}

// ---- defaultPrefsPath ----

class ScopedEnv {
public:
    // Sets a variable, or unsets it when value is null, until the object goes. The old value is
    // copied first, since setenv may invalidate what getenv returned. The name is kept as a
    // pointer and must outlive the object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means that the variable was not set before, which differs from being set
        // to an empty string, so it is removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Both variables are set, which shows that an absolute XDG_DATA_HOME wins over HOME.
TEST(DefaultPrefsPath, UsesXdgDataHomeWhenAbsolute) {
    ScopedEnv home("HOME", "/home/ann");
    ScopedEnv xdg("XDG_DATA_HOME", "/data/ann");
    EXPECT_EQ(engine::defaultPrefsPath("bottle-range/prefs.sqlite"),
              "/data/ann/bottle-range/prefs.sqlite");
}

TEST(DefaultPrefsPath, FallsBackToHomeWhenXdgIsUnsetEmptyOrRelative) {
    ScopedEnv home("HOME", "/home/ann");
    const std::string expected = "/home/ann/.local/share/bottle-range/prefs.sqlite";
    {
        // Each block restores the variable at its end, so the three cases don't affect one
        // another.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(engine::defaultPrefsPath("bottle-range/prefs.sqlite"), expected);
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "");
        EXPECT_EQ(engine::defaultPrefsPath("bottle-range/prefs.sqlite"), expected);
    }
    {
        // A relative path would depend on the folder the game was started from, so it is ignored
        // just as an unset one is.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(engine::defaultPrefsPath("bottle-range/prefs.sqlite"), expected);
    }
}

}  // namespace
