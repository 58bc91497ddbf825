#pragma once
// Helpers for the prefs tests: a temporary folder per test, whole-file reads and writes, raw
// SQLite access beside the store, child processes and the "pref" trace events.

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Trace.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceEvents.h"

namespace prefs_test {

using test_support::TempDir;

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names (not paths) of the entries in `dir`, sorted.
inline std::vector<std::string> listFolder(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// Runs SQL on a raw connection (test setup and inspection, outside the store).
inline void runSql(const std::string& path, const std::string& sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

// The first column of the first row of `sql`, as text; nullopt when there is no row.
inline std::optional<std::string> querySql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::optional<std::string> result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// The stored value of `key` as "type:value", read by another connection.
inline std::optional<std::string> storedRow(const std::string& path, const std::string& key) {
    return querySql(path, "SELECT type || ':' || quote(value) FROM prefs WHERE key = CAST('" + key +
                              "' AS BLOB)");
}

// Runs `body` in a forked child and returns its exit status as waitpid reports it.
inline int inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The "pref" trace events emitted while the object lives, as "key=value saved|unsaved".
class PrefEvents {
public:
    // The events so far, forgotten once taken.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (const test_support::TraceEvent& e : events_.take()) {
            const std::string value = e.has("value") ? e.written("value") : "deleted";
            out.push_back(std::string(e.text("key")) + "=" + value + " " +
                          (e.flag("saved") ? "saved" : "unsaved"));
        }
        return out;
    }

private:
    test_support::TraceEvents events_{"pref"};
};

// A raw connection that holds SQLite's write lock on the store until it goes.
class ForeignWriter {
public:
    explicit ForeignWriter(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_,
                               "BEGIN IMMEDIATE; INSERT INTO prefs VALUES "
                               "(CAST('foreign' AS BLOB), 'int', 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    ~ForeignWriter() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    ForeignWriter(const ForeignWriter&) = delete;
    ForeignWriter& operator=(const ForeignWriter&) = delete;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace prefs_test
