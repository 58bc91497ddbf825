#include "engine/prefs/SqlitePrefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

using prefs_detail::PrefsMap;

// The whole schema: one table, the type kept beside each value. Keys and strings are BLOBs so any
// bytes round-trip and keys compare byte for byte (case-sensitive). A float NaN is stored as NULL
// (SQLite turns a bound NaN into NULL) and read back as NaN.
constexpr const char* kCreateTable = R"sql(CREATE TABLE prefs (
    key BLOB NOT NULL PRIMARY KEY,
    type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),
    value,
    CHECK ((type = 'int' AND typeof(value) = 'integer'
                AND value BETWEEN -2147483648 AND 2147483647)
        OR (type = 'float' AND typeof(value) IN ('real', 'null'))
        OR (type = 'string' AND typeof(value) = 'blob'))
) WITHOUT ROWID)sql";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// The columns PRAGMA table_info(prefs) must report: name, declared type, notnull, pk.
struct ColumnSpec {
    const char* name;
    const char* type;
    int notNull;
    int pk;
};
constexpr ColumnSpec kColumns[] = {
    {"key", "BLOB", 1, 1},
    {"type", "TEXT", 1, 0},
    {"value", "", 0, 0},
};

constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// An SQLite failure: its result code and a readable message.
struct DbError {
    int code = SQLITE_OK;
    std::string message;
};

DbError dbError(sqlite3* db, int rc) {
    std::string message = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && message != detail) message = message + " (" + detail + ")";
    }
    return {rc, message};
}

std::string inQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
    return out;
}

void bindBytes(sqlite3_stmt* stmt, int index, std::string_view bytes) {
    // A zero-length blob, not NULL, for an empty key or string.
    static const char kEmpty = 0;
    sqlite3_bind_blob(stmt, index, bytes.empty() ? &kEmpty : bytes.data(),
                      static_cast<int>(bytes.size()), SQLITE_STATIC);
}

std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::optional<DbError> exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return dbError(db, rc);
    return std::nullopt;
}

std::optional<DbError> prepare(sqlite3* db, const char* sql, Stmt& out, unsigned flags = 0) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &stmt, nullptr);
    out.reset(stmt);
    if (rc != SQLITE_OK) return dbError(db, rc);
    return std::nullopt;
}

// Runs a statement that yields one text value (a pragma) and returns it.
std::optional<DbError> queryText(sqlite3* db, const char* sql, std::string& out) {
    Stmt stmt;
    if (auto err = prepare(db, sql, stmt)) return err;
    const int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return dbError(db, rc);
    out = rc == SQLITE_ROW ? columnBytes(stmt.get(), 0) : std::string();
    return std::nullopt;
}

// Failures of the machine or of access rather than of the file's content: the file is left
// alone for these.
bool isEnvironmentFailure(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
        case SQLITE_PROTOCOL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:  // no permission, or a folder where the file should be
        case SQLITE_READONLY:  // e.g. a WAL file in a folder where no -shm can be made
        case SQLITE_PERM:
        case SQLITE_AUTH: return true;
        default: return false;
    }
}

enum class Verdict {
    Ours,         // our schema, intact; values loaded
    Empty,        // an SQLite database with nothing in it (e.g. a zero-byte file): fill it in
    Damaged,      // not a database, corrupt, or someone else's schema: move it aside
    Unavailable,  // cannot be read for a reason that is not the file's fault: leave it
};

struct Inspection {
    Verdict verdict = Verdict::Damaged;
    std::string reason;
    PrefsMap values;
};

Inspection fromError(const char* what, const DbError& err) {
    Inspection result;
    if (isEnvironmentFailure(err.code)) {
        result.verdict = Verdict::Unavailable;
        result.reason = err.message;
    } else {
        result.verdict = Verdict::Damaged;
        result.reason = std::string(what) + ": " + err.message;
    }
    return result;
}

Inspection damaged(std::string reason) {
    Inspection result;
    result.verdict = Verdict::Damaged;
    result.reason = std::move(reason);
    return result;
}

// Reads every row. Rows the CHECK constraint should have kept out are skipped with a warning.
std::optional<DbError> loadValues(sqlite3* db, const std::string& path, PrefsMap& values) {
    Stmt stmt;
    if (auto err = prepare(db, kSelectAll, stmt)) return err;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = stmt.get();
        std::string key = columnBytes(row, 0);
        const std::string type = columnBytes(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        if (type == "int" && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                values.set(key, static_cast<int>(v));
                continue;
            }
        } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            values.set(key, storage == SQLITE_NULL
                                ? std::numeric_limits<float>::quiet_NaN()
                                : static_cast<float>(sqlite3_column_double(row, 2)));
            continue;
        } else if (type == "string" && (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
            values.set(key, columnBytes(row, 2));
            continue;
        }
        log::warn("prefs: skipped the unreadable value of " + inQuotes(key) + " in " + path);
    }
    if (rc != SQLITE_DONE) return dbError(db, rc);
    return std::nullopt;
}

// Checks, without writing anything, whether the file at `path` is one of our stores.
Inspection inspect(const std::string& path) {
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (openRc != SQLITE_OK) return fromError("cannot be opened", dbError(raw, openRc));
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    sqlite3_extended_result_codes(db.get(), 1);
    // A read-only connection never checkpoints; this makes sure closing it writes nothing.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Stmt stmt;
    const char* const unreadable = "cannot be read as an SQLite database";
    if (auto err = prepare(db.get(), "PRAGMA integrity_check", stmt)) {
        return fromError(unreadable, *err);
    }
    int rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return fromError(unreadable, dbError(db.get(), rc));
    const std::string firstLine = columnBytes(stmt.get(), 0);
    if (firstLine != "ok") return damaged("fails integrity_check: " + firstLine);
    stmt.reset();

    // SQLite writes whole pages; a cut inside the last page can slip past integrity_check.
    std::string pageSizeText;
    if (auto err = queryText(db.get(), "PRAGMA page_size", pageSizeText)) {
        return fromError(unreadable, *err);
    }
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, sizeError);
    const long pageSize = std::atol(pageSizeText.c_str());
    if (!sizeError && pageSize > 0 && fileSize % static_cast<std::uintmax_t>(pageSize) != 0) {
        return damaged("is truncated (" + std::to_string(fileSize) +
                       " bytes, not a whole number of " + pageSizeText + "-byte pages)");
    }

    std::string versionText;
    if (auto err = queryText(db.get(), "PRAGMA user_version", versionText)) {
        return fromError("has an unreadable header", *err);
    }
    const int version = std::atoi(versionText.c_str());

    // Every object in the file must be our table (or an index SQLite made for it).
    if (auto err = prepare(db.get(), "SELECT type, name, tbl_name FROM sqlite_schema", stmt)) {
        return fromError("has an unreadable schema", *err);
    }
    int objects = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string type = columnBytes(stmt.get(), 0);
        const std::string name = columnBytes(stmt.get(), 1);
        const std::string table = columnBytes(stmt.get(), 2);
        const bool ourTable = type == "table" && name == "prefs";
        const bool ourIndex =
            type == "index" && table == "prefs" && name.rfind("sqlite_autoindex_prefs_", 0) == 0;
        if (!ourTable && !ourIndex) {
            return damaged("holds someone else's schema (" + type + " " + inQuotes(name) + ")");
        }
        ++objects;
    }
    if (rc != SQLITE_DONE) return fromError("has an unreadable schema", dbError(db.get(), rc));
    stmt.reset();

    if (objects == 0 && version == 0) {
        Inspection empty;
        empty.verdict = Verdict::Empty;
        return empty;
    }
    if (version != SqlitePrefs::kSchemaVersion) {
        return damaged("has schema version " + versionText + ", which this build does not know");
    }
    if (objects == 0) return damaged("has no prefs table");

    if (auto err = prepare(db.get(), "PRAGMA table_info(prefs)", stmt)) {
        return fromError("has an unreadable schema", *err);
    }
    std::size_t column = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string name = columnBytes(stmt.get(), 1);
        const std::string type = columnBytes(stmt.get(), 2);
        const int notNull = sqlite3_column_int(stmt.get(), 3);
        const int pk = sqlite3_column_int(stmt.get(), 5);
        if (column >= std::size(kColumns) || name != kColumns[column].name ||
            type != kColumns[column].type || notNull != kColumns[column].notNull ||
            pk != kColumns[column].pk) {
            return damaged("has a prefs table with other columns (" + inQuotes(name) + ")");
        }
        ++column;
    }
    if (rc != SQLITE_DONE) return fromError("has an unreadable schema", dbError(db.get(), rc));
    if (column != std::size(kColumns)) return damaged("has a prefs table with other columns");
    stmt.reset();

    Inspection ours;
    ours.verdict = Verdict::Ours;
    if (auto err = loadValues(db.get(), path, ours.values)) {
        return fromError("has unreadable values", *err);
    }
    return ours;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool nameTaken(const std::string& base) {
    if (pathExists(base)) return true;
    for (const char* suffix : kCompanions) {
        if (pathExists(base + suffix)) return true;
    }
    return false;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Renames `path` and its companion files to a free "<path>.corrupt-<stamp>[-N]". Returns the new
// main file's name, or nothing (with `error` set) when the main file or its WAL/journal could
// not be moved; then no fresh store may be made at `path`.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string target = base;
    for (int n = 2; nameTaken(target); ++n) target = base + "-" + std::to_string(n);

    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
        const std::string from = path + suffix;
        if (!pathExists(from)) continue;
        if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            const std::string why = std::strerror(errno);
            if (std::strcmp(suffix, "-shm") == 0) {
                // SQLite rebuilds a -shm file; a stale one is harmless.
                log::warn("prefs: could not move " + from + " aside: " + why);
                continue;
            }
            // A stale WAL or journal would be replayed into a fresh store.
            error = "moved the file to " + target + " but not " + from + ": " + why;
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace

SqlitePrefs::SqlitePrefs(std::string path) : path_(std::move(path)) {}

SqlitePrefs::~SqlitePrefs() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path) {
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(path));
    const std::string inMemory = "running on in-memory defaults; nothing will be saved this run";

    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            log::error("prefs: cannot create the folder " + parent.string() + " for " + path +
                       ": " + ec.message() + "; " + inMemory);
            return prefs;
        }
    }

    Inspection found;
    found.verdict = Verdict::Empty;
    if (pathExists(path)) found = inspect(path);

    switch (found.verdict) {
        case Verdict::Unavailable:
            log::error("prefs: cannot use " + path + " (" + found.reason + "); left it as it is; " +
                       inMemory);
            return prefs;
        case Verdict::Damaged: {
            std::string error;
            prefs->movedAside_ = moveAside(path, error);
            if (!prefs->movedAside_) {
                log::error("prefs: " + path + " " + found.reason +
                           " and could not be moved aside (" + error + "); left it as it is; " +
                           inMemory);
                return prefs;
            }
            log::error("prefs: " + path + " " + found.reason + "; moved it to " +
                       *prefs->movedAside_ + " and started a fresh store");
            break;
        }
        case Verdict::Ours: prefs->values_ = std::move(found.values); break;
        case Verdict::Empty: break;
    }

    const bool create = found.verdict != Verdict::Ours;
    const auto fail = [&](const char* what, const DbError& err) {
        log::error("prefs: cannot " + std::string(what) + " " + path + ": " + err.message + "; " +
                   (create ? inMemory
                           : "running on the values read from it; changes will not be saved "
                             "this run"));
        sqlite3_finalize(prefs->upsert_);
        sqlite3_finalize(prefs->delete_);
        sqlite3_close(prefs->db_);
        prefs->upsert_ = prefs->delete_ = nullptr;
        prefs->db_ = nullptr;
        return std::move(prefs);
    };

    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.c_str(), &prefs->db_, flags, nullptr);
    if (rc != SQLITE_OK) return fail(create ? "create" : "open", dbError(prefs->db_, rc));
    sqlite3_busy_timeout(prefs->db_, kBusyTimeoutMs);
    sqlite3_extended_result_codes(prefs->db_, 1);

    std::string mode;
    if (auto err = queryText(prefs->db_, "PRAGMA journal_mode=WAL", mode)) {
        return fail("set up", *err);
    }
    if (mode != "wal") return fail("set up", {SQLITE_ERROR, "journal mode is " + mode + ", not wal"});
    if (auto err = exec(prefs->db_, "PRAGMA synchronous=FULL")) return fail("set up", *err);

    if (create) {
        const std::string schema = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                   "; COMMIT;";
        if (auto err = exec(prefs->db_, schema.c_str())) return fail("create", *err);
    }

    Stmt upsert, remove;
    if (auto err = prepare(prefs->db_, kUpsert, upsert, SQLITE_PREPARE_PERSISTENT)) {
        return fail("prepare", *err);
    }
    if (auto err = prepare(prefs->db_, kDelete, remove, SQLITE_PREPARE_PERSISTENT)) {
        return fail("prepare", *err);
    }
    prefs->upsert_ = upsert.release();
    prefs->delete_ = remove.release();
    return prefs;
}

int SqlitePrefs::getInt(std::string_view key, int defaultValue) const {
    const int* v = values_.find<int>(key);
    return v != nullptr ? *v : defaultValue;
}

float SqlitePrefs::getFloat(std::string_view key, float defaultValue) const {
    const float* v = values_.find<float>(key);
    return v != nullptr ? *v : defaultValue;
}

std::string SqlitePrefs::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = values_.find<std::string>(key);
    return v != nullptr ? *v : std::string(defaultValue);
}

bool SqlitePrefs::hasKey(std::string_view key) const { return values_.contains(key); }

template <class Bind>
void SqlitePrefs::write(std::string_view key, const char* type, Bind bindValue) {
    if (db_ == nullptr) return;
    bindBytes(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC);
    bindValue(upsert_);
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        log::error("prefs: could not save " + inQuotes(key) + " to " + path_ + ": " +
                   dbError(db_, rc).message + "; the value holds for this run only");
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

void SqlitePrefs::setInt(std::string_view key, int value) {
    write(key, "int", [value](sqlite3_stmt* stmt) { sqlite3_bind_int(stmt, 3, value); });
    values_.set(key, value);
    traceSetInt(key, value);
}

void SqlitePrefs::setFloat(std::string_view key, float value) {
    write(key, "float", [value](sqlite3_stmt* stmt) {
        if (std::isnan(value)) {
            sqlite3_bind_null(stmt, 3);
        } else {
            sqlite3_bind_double(stmt, 3, static_cast<double>(value));
        }
    });
    values_.set(key, value);
    traceSetFloat(key, value);
}

void SqlitePrefs::setString(std::string_view key, std::string_view value) {
    write(key, "string", [value](sqlite3_stmt* stmt) { bindBytes(stmt, 3, value); });
    values_.set(key, std::string(value));
    traceSetString(key, value);
}

void SqlitePrefs::deleteKey(std::string_view key) {
    if (db_ != nullptr) {
        bindBytes(delete_, 1, key);
        const int rc = sqlite3_step(delete_);
        if (rc != SQLITE_DONE) {
            log::error("prefs: could not delete " + inQuotes(key) + " from " + path_ + ": " +
                       dbError(db_, rc).message);
        }
        sqlite3_reset(delete_);
        sqlite3_clear_bindings(delete_);
    }
    values_.erase(key);
    traceDelete(key);
}

}  // namespace engine
