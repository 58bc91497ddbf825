// SqlitePrefs when saving is contested: a second game on the same store, a -journal left by an
// interrupted transaction, a full disk, another program holding the write lock.

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PrefsTestUtil.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"

namespace {

using engine::SqlitePrefs;
using prefs_test::exists;
using prefs_test::ForeignWriter;
using prefs_test::inChild;
using prefs_test::PrefEvents;
using prefs_test::readBytes;
using prefs_test::storedRow;
using prefs_test::TempDir;
using prefs_test::writeBytes;
using Lines = std::vector<std::string>;

// ---- One store, one game ----

TEST(SqlitePrefsLock, ASecondGameOnTheStoreIsTurnedAwayWithoutTouchingIt) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    auto first = SqlitePrefs::open(path);
    first->setInt("coins", 150);
    const std::string mainBytes = readBytes(path);
    const std::string walBytes = readBytes(path + "-wal");
    {
        engine::log::Capture log;
        auto second = SqlitePrefs::open(path);
        EXPECT_EQ(second->access(), SqlitePrefs::Access::HeldElsewhere);
        EXPECT_TRUE(second->heldElsewhere());
        EXPECT_TRUE(second->savesFailing());
        // The caller tells the player; the log keeps it quiet.
        EXPECT_TRUE(log.contains("another running game", engine::log::Level::Info)) << log.text();
        EXPECT_FALSE(second->hasKey("coins")) << "nothing is read from a store held elsewhere";
        second->setInt("coins", 150);  // what a second game earned: never written
        second->setInt("gun", 3);
    }
    EXPECT_EQ(readBytes(path), mainBytes);
    EXPECT_EQ(readBytes(path + "-wal"), walBytes);

    first->setInt("coins", 300);
    EXPECT_EQ(storedRow(path, "coins"), "int:300");
    EXPECT_EQ(storedRow(path, "gun"), std::nullopt);

    // Another process is turned away the same way, and one killed while holding the store
    // does not lock it out.
    const int refused = inChild([&] { return SqlitePrefs::open(path)->heldElsewhere() ? 0 : 1; });
    ASSERT_TRUE(WIFEXITED(refused));
    EXPECT_EQ(WEXITSTATUS(refused), 0);
    first.reset();
    const int killed = inChild([&] {
        auto p = SqlitePrefs::open(path);
        if (!p->isPersistent()) return 1;
        raise(SIGKILL);
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(killed)) << killed;

    auto again = SqlitePrefs::open(path);
    EXPECT_EQ(again->access(), SqlitePrefs::Access::ReadWrite);
    EXPECT_EQ(again->getInt("coins"), 300);
}

// ---- A -journal beside the store ----

struct JournalCase {
    const char* name;
    // Leaves a -journal beside the store at `path`, which holds "coins" = 150 and the strings.
    std::function<void(const std::string& path)> make;
};

constexpr int kStrings = 300;
const std::string kStringValue(1000, 's');

const JournalCase kJournalCases[] = {
    {"StaleBytes",
     [](const std::string& path) { writeBytes(path + "-journal", "stale bytes, no journal"); }},
    // A rollback-journal transaction killed after it began writing the file itself: the file
    // holds half of it, the journal what it replaced.
    {"InterruptedTransaction",
     [](const std::string& path) {
         const int status = inChild([&] {
             sqlite3* db = nullptr;
             if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 1;
             const char* sql =
                 "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; BEGIN;"
                 "UPDATE prefs SET value = randomblob(1000) WHERE type = 'string';"
                 "UPDATE prefs SET value = 999 WHERE key = CAST('coins' AS BLOB);";
             if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 2;
             raise(SIGKILL);
             return 3;
         });
         ASSERT_TRUE(WIFSIGNALED(status)) << status;
     }},
};

void PrintTo(const JournalCase& c, std::ostream* os) {
    *os << c.name;
}

class LeftJournal : public ::testing::TestWithParam<JournalCase> {};

INSTANTIATE_TEST_SUITE_P(SqlitePrefs, LeftJournal, ::testing::ValuesIn(kJournalCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(LeftJournal, IsRolledBackAndTheStoreKeepsSaving) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto p = SqlitePrefs::open(path);
        for (int i = 0; i < kStrings; ++i)
            p->setString("s" + std::to_string(i), kStringValue);
        p->setInt("coins", 150);
    }
    GetParam().make(path);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(readBytes(path + "-journal").empty());

    engine::log::Capture log;
    auto p = SqlitePrefs::open(path);
    EXPECT_EQ(p->access(), SqlitePrefs::Access::ReadWrite) << log.text();
    EXPECT_FALSE(p->movedAsidePath().has_value()) << log.text();
    EXPECT_EQ(p->getInt("coins"), 150);
    for (int i = 0; i < kStrings; ++i) {
        ASSERT_EQ(p->getString("s" + std::to_string(i)), kStringValue) << i;
    }
    EXPECT_FALSE(exists(path + "-journal"));
    p->setInt("coins", 300);
    EXPECT_EQ(storedRow(path, "coins"), "int:300");
}

// ---- A full disk ----

// In the child process only: no file may grow (as on a full disk) until `full` is false again.
bool setDiskFull(bool full) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing the process
    rlimit limit{};
    limit.rlim_cur = full ? 0 : RLIM_INFINITY;
    limit.rlim_max = RLIM_INFINITY;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

struct FullDiskCase {
    const char* name;
    bool fullAtOpen;  // else the disk fills up while the game plays
};

const FullDiskCase kFullDiskCases[] = {{"AtOpen", true}, {"DuringPlay", false}};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

INSTANTIATE_TEST_SUITE_P(SqlitePrefs, FullDisk, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(FullDisk, PlaysWithTheStoredValuesAndSavesOnceThereIsRoom) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto p = SqlitePrefs::open(path);
        p->setInt("coins", 150);
        p->setString("name", "Ann");
    }
    const bool fullAtOpen = GetParam().fullAtOpen;
    const int status = inChild([&] {
        if (fullAtOpen && !setDiskFull(true)) return 100;
        PrefEvents events;
        auto p = SqlitePrefs::open(path);
        if (p->getInt("coins") != 150 || p->getString("name") != "Ann") return 1;
        if (fullAtOpen && p->access() != SqlitePrefs::Access::ReadOnly) return 2;
        if (!fullAtOpen && !setDiskFull(true)) return 100;
        p->setInt("coins", 300);
        p->retryPending();
        if (p->getInt("coins") != 300 || !p->hasUnsavedChanges() || !p->savesFailing()) return 3;
        if (!setDiskFull(false)) return 100;
        p->retryPending();
        if (p->hasUnsavedChanges() || p->savesFailing()) return 4;
        if (events.take() != Lines{"coins=300 unsaved", "coins=300 saved"}) return 5;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "child crashed: " << status;
    ASSERT_NE(WEXITSTATUS(status), 100) << "setrlimit failed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(storedRow(path, "coins"), "int:300");
    EXPECT_EQ(storedRow(path, "name"), "string:X'416E6E'");
    for (const std::string& name : prefs_test::listFolder(dir.path())) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "taken for damage: " << name;
    }
}

// ---- Another program holding the write lock ----

TEST(SqlitePrefs, ChangesWaitWhileAnotherProgramHoldsTheWriteLock) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    { SqlitePrefs::open(path)->setInt("coins", 150); }
    PrefEvents events;
    std::unique_ptr<SqlitePrefs> p;
    {
        const ForeignWriter holder(path);
        // Opening needs no write to a store that exists.
        p = SqlitePrefs::open(path);
        ASSERT_TRUE(p->isPersistent());
        EXPECT_EQ(p->getInt("coins"), 150);

        p->setInt("coins", 300);
        p->setString("name", "Ann");
        p->retryPending();
        EXPECT_EQ(p->getInt("coins"), 300);
        EXPECT_EQ(p->getString("name"), "Ann");
        EXPECT_TRUE(p->hasUnsavedChanges());
        EXPECT_FALSE(p->savesFailing()) << "a brief hold is not worth telling the player about";
        EXPECT_EQ(storedRow(path, "coins"), "int:150");
        EXPECT_EQ(events.take(), (Lines{"coins=300 unsaved", "name=\"Ann\" unsaved"}));
    }
    p->retryPending();
    EXPECT_FALSE(p->hasUnsavedChanges());
    EXPECT_EQ(storedRow(path, "coins"), "int:300");
    EXPECT_EQ(storedRow(path, "name"), "string:X'416E6E'");
    EXPECT_EQ(events.take(), (Lines{"coins=300 saved", "name=\"Ann\" saved"}));

    // A change made while older ones wait takes them along.
    {
        const ForeignWriter holder(path);
        p->setInt("coins", 450);
    }
    p->setInt("levels", 2);
    EXPECT_EQ(events.take(), (Lines{"coins=450 unsaved", "coins=450 saved", "levels=2 saved"}));
    EXPECT_EQ(storedRow(path, "coins"), "int:450");
}

TEST(SqlitePrefs, ClosingSavesWhatWaits) {
    TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto p = SqlitePrefs::open(path);
        {
            const ForeignWriter holder(path);
            p->setInt("coins", 300);
            p->deleteKey("coins-old");
        }
        EXPECT_TRUE(p->hasUnsavedChanges());
    }
    EXPECT_EQ(storedRow(path, "coins"), "int:300");
}

}  // namespace
