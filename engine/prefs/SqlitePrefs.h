#pragma once
// Prefs kept in an SQLite file (the system libsqlite3). Reads come from a copy loaded at open
// (this process is the only writer); every set is its own committed, fsynced transaction
// (WAL journal, synchronous=FULL) before it returns.
//
// open() never returns null for a data problem. A file at the path that is not an SQLite
// database, fails PRAGMA integrity_check, or holds a schema that is not this store's is never
// overwritten: it is renamed, with its -wal/-shm/-journal files, to
// "<path>.corrupt-YYYYMMDDTHHMMSSZ" (plus "-N" when that name is taken), a fresh store is
// created at the path and an error is logged saying where the old file went. When no file can be
// created (a read-only folder, say) the store runs in memory only and logs that nothing will be
// saved; isPersistent() then says false.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsMap.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefs final : public Prefs {
public:
    // Creates missing parent folders. Never returns null.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path);

    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const override;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const override;
    bool hasKey(std::string_view key) const override;

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;

    const std::string& path() const { return path_; }
    // Where open() moved a damaged or foreign file found at path(), if it did.
    std::optional<std::string> movedAsidePath() const { return movedAside_; }
    // False when the store could not be kept in a file and lives in memory only.
    bool isPersistent() const { return db_ != nullptr; }

    // The schema version kept in PRAGMA user_version.
    static constexpr int kSchemaVersion = 1;

private:
    explicit SqlitePrefs(std::string path);

    // Writes one value (type "int", "float" or "string") through the reused upsert statement.
    template <class Bind>
    void write(std::string_view key, const char* type, Bind bindValue);

    std::string path_;
    std::optional<std::string> movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    prefs_detail::PrefsMap values_;
};

}  // namespace engine
