#include "engine/prefs/SqlitePrefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/log/Log.h"

namespace engine {
namespace {

using prefs_detail::PrefsMap;
using prefs_detail::PrefValue;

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
        case SQLITE_AUTH:
            return true;
        default:
            return false;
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
    int code = SQLITE_OK;  // the SQLite result behind an Unavailable or Damaged verdict
    PrefsMap values;
};

Inspection fromError(const char* what, const DbError& err) {
    Inspection result;
    result.code = err.code;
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

// `path` as an SQLite URI with its query, every byte a URI could misread percent-encoded.
std::string fileUri(const std::string& path, std::string_view query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri.push_back(c);
        } else {
            uri.push_back('%');
            uri.push_back(kHex[byte >> 4]);
            uri.push_back(kHex[byte & 0xf]);
        }
    }
    uri.push_back('?');
    uri.append(query);
    return uri;
}

// How inspect() reads the file.
enum class ReadMode {
    Normal,    // as SQLite reads any database, WAL included
    Snapshot,  // immutable: no locks, no -shm, no WAL; for a folder SQLite cannot write its
               // index into, while our lock keeps every other game out
};

// Checks, without writing anything, whether the file at `path` is one of our stores.
Inspection inspect(const std::string& path, int busyTimeoutMs, ReadMode mode = ReadMode::Normal) {
    sqlite3* raw = nullptr;
    const int openRc = mode == ReadMode::Snapshot
                           ? sqlite3_open_v2(fileUri(path, "immutable=1").c_str(), &raw,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                           : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (openRc != SQLITE_OK) return fromError("cannot be opened", dbError(raw, openRc));
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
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
    for (int n = 2; nameTaken(target); ++n)
        target = base + "-" + std::to_string(n);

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
                log::warn(std::string("prefs: could not move ")
                              .append(from)
                              .append(" aside: ")
                              .append(why));
                continue;
            }
            // A stale WAL or journal would be replayed into a fresh store.
            error = std::string("moved the file to ")
                        .append(target)
                        .append(" but not ")
                        .append(from)
                        .append(": ")
                        .append(why);
            return std::nullopt;
        }
    }
    return target;
}

// Lets SQLite roll back the interrupted transaction a hot -journal holds. That takes a
// connection allowed to write (inspect() never opens one), in a folder that lets it delete the
// journal afterwards.
std::optional<DbError> rollBackHotJournal(const std::string& path, int busyTimeoutMs) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return dbError(raw, rc);
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    sqlite3_extended_result_codes(db.get(), 1);
    std::string count;
    return queryText(db.get(), "SELECT count(*) FROM sqlite_schema", count);
}

bool isNonEmptyFile(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// Another connection holding the file for a moment; the next try may well succeed.
bool isContention(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

}  // namespace

SqlitePrefs::SqlitePrefs(std::string path) : path_(std::move(path)) {}

SqlitePrefs::~SqlitePrefs() {
    try {
        if (!pending_.empty() && !heldElsewhere_) {
            // Closing is not part of a frame, so it may wait for a brief hold to pass.
            if (connect(kOpenBusyTimeoutMs)) {
                sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
                flushPending();
            }
            if (!pending_.empty()) {
                log::error("prefs: " + std::to_string(pending_.size()) +
                           " changes could not be saved to " + path_ + " (" + problem_ + ")");
            }
        }
    } catch (const std::exception&) {
        // Out of memory while closing: what waits is lost, as in a crash.
    }
    disconnect();
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path) {
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(path));
    if (!prefs->connect(kOpenBusyTimeoutMs) && prefs->loaded_ == Loaded::Nothing) {
        prefs->readSnapshot();
    }
    switch (prefs->access()) {
        case Access::ReadWrite:
            break;
        case Access::ReadOnly:
            log::error("prefs: cannot save to " + path + " (" + prefs->problem_ +
                       "); playing with the values read from it; changes are kept and saved "
                       "once it can be written");
            break;
        case Access::MemoryOnly:
            log::error("prefs: cannot use " + path + " (" + prefs->problem_ +
                       "); running on in-memory defaults; changes are kept and saved once it "
                       "can be written");
            break;
        case Access::HeldElsewhere:
            // Not an error of this game's: the caller says so to the player and stops.
            log::info("prefs: " + prefs->problem_ + "; left it as it is");
            break;
    }
    prefs->logged_ = prefs->problem_;
    return prefs;
}

bool SqlitePrefs::connect(int busyTimeoutMs) {
    if (db_ != nullptr) return true;
    if (heldElsewhere_ || damagedInPlace_) return false;

    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            noteProblem("cannot create the folder " + parent.string() + ": " + ec.message(), false);
            return false;
        }
    }

    // Nothing is read or written without the lock: another game may be playing on this store.
    // Asked again at every try, the lock takes the parts it lacks (a lock file the folder could
    // not take before).
    std::string why;
    switch (lock_.acquire(path_, why)) {
        case prefs_detail::StoreLock::Outcome::Held:
            break;
        case prefs_detail::StoreLock::Outcome::HeldElsewhere:
            heldElsewhere_ = true;
            noteProblem(why, false);
            return false;
        case prefs_detail::StoreLock::Outcome::Unavailable:
            noteProblem(why, false);
            return false;
    }

    bool create = false;
    if (loaded_ == Loaded::Nothing) {
        Inspection found;
        found.verdict = Verdict::Empty;
        if (pathExists(path_)) found = inspect(path_, busyTimeoutMs);
        if (found.verdict == Verdict::Unavailable && found.code == SQLITE_READONLY_ROLLBACK) {
            if (auto err = rollBackHotJournal(path_, busyTimeoutMs)) {
                found = fromError("has a -journal that cannot be rolled back", *err);
            } else {
                log::warn("prefs: rolled back the interrupted transaction in " + path_ +
                          "-journal");
                found = inspect(path_, busyTimeoutMs);
            }
        }
        switch (found.verdict) {
            case Verdict::Unavailable:
                noteProblem(found.reason, isContention(found.code));
                return false;
            case Verdict::Damaged: {
                std::string error;
                movedAside_ = moveAside(path_, error);
                if (!movedAside_) {
                    damagedInPlace_ = true;
                    noteProblem(found.reason + " and could not be moved aside (" + error +
                                    "); left it as it is",
                                false);
                    return false;
                }
                log::error("prefs: " + path_ + " " + found.reason + "; moved it to " +
                           *movedAside_ + " and started a fresh store");
                create = true;
                break;
            }
            case Verdict::Ours:
                adoptFileValues(std::move(found.values));
                loaded_ = Loaded::File;
                break;
            case Verdict::Empty:
                create = true;
                break;
        }
    }

    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, flags, nullptr);
    Db db(raw);
    const auto fail = [&](const DbError& err) {
        noteProblem(std::string(create ? "cannot create it: " : "cannot write it: ") + err.message,
                    isContention(err.code));
        return false;
    };
    if (rc != SQLITE_OK) return fail(dbError(raw, rc));
    sqlite3_busy_timeout(db.get(), busyTimeoutMs);
    sqlite3_extended_result_codes(db.get(), 1);

    std::string mode;
    if (auto err = queryText(db.get(), "PRAGMA journal_mode=WAL", mode)) return fail(*err);
    if (mode != "wal") return fail({SQLITE_ERROR, "journal mode is " + mode + ", not wal"});
    if (auto err = exec(db.get(), "PRAGMA synchronous=FULL")) return fail(*err);
    if (create) {
        const std::string schema = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                                   "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                   "; COMMIT;";
        if (auto err = exec(db.get(), schema.c_str())) {
            exec(db.get(), "ROLLBACK");
            return fail(*err);
        }
    }
    Stmt upsert, remove;
    if (auto err = prepare(db.get(), kUpsert, upsert, SQLITE_PREPARE_PERSISTENT)) return fail(*err);
    if (auto err = prepare(db.get(), kDelete, remove, SQLITE_PREPARE_PERSISTENT)) return fail(*err);
    if (loaded_ == Loaded::Snapshot) {
        // Now the WAL can be read too; it may hold changes the snapshot missed.
        PrefsMap fileValues;
        if (auto err = loadValues(db.get(), path_, fileValues)) return fail(*err);
        adoptFileValues(std::move(fileValues));
    }
    loaded_ = Loaded::File;

    sqlite3_busy_timeout(db.get(), kWriteBusyTimeoutMs);
    upsert_ = upsert.release();
    delete_ = remove.release();
    db_ = db.release();
    return true;
}

void SqlitePrefs::disconnect() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
    upsert_ = delete_ = nullptr;
    db_ = nullptr;
}

void SqlitePrefs::readSnapshot() {
    // An immutable reader takes no locks, so only our own lock makes it safe; and it would
    // read the half-written pages a hot journal is there to undo.
    if (!lock_.held() || !pathExists(path_) || isNonEmptyFile(path_ + "-journal")) return;
    Inspection found = inspect(path_, kOpenBusyTimeoutMs, ReadMode::Snapshot);
    if (found.verdict != Verdict::Ours) return;
    if (isNonEmptyFile(path_ + "-wal")) {
        log::warn("prefs: the latest changes in " + path_ +
                  "-wal can only be read once the folder can be written");
    }
    adoptFileValues(std::move(found.values));
    loaded_ = Loaded::Snapshot;
}

void SqlitePrefs::adoptFileValues(PrefsMap fileValues) {
    for (const auto& [key, value] : pending_) {
        if (value) {
            fileValues.set(key, *value);
        } else {
            fileValues.erase(key);
        }
    }
    values_ = std::move(fileValues);
}

SqlitePrefs::Access SqlitePrefs::access() const {
    if (heldElsewhere_) return Access::HeldElsewhere;
    if (db_ != nullptr) return Access::ReadWrite;
    return loaded_ == Loaded::Nothing ? Access::MemoryOnly : Access::ReadOnly;
}

bool SqlitePrefs::savesFailing() const {
    if (problem_.empty()) return db_ == nullptr;
    return !problemPasses_;
}

void SqlitePrefs::save(std::string_view key, Change value) {
    // Older waiting changes go first, so the file never holds a newer value under an older one.
    bool saved = false;
    if (db_ != nullptr && (pending_.empty() || flushPending())) {
        const int rc = writeOne(key, value);
        saved = rc == SQLITE_OK;
        if (saved) {
            noteSaved();
        } else {
            noteFailure(rc, dbError(db_, rc).message);
        }
    }
    traceChange(key, value, saved);
    if (saved) return;
    const auto it = pending_.find(key);
    if (it != pending_.end()) {
        it->second = std::move(value);
    } else {
        pending_.emplace(std::string(key), std::move(value));
    }
    reportProblem();
}

void SqlitePrefs::retryPending() {
    if (pending_.empty()) return;
    if (!flushPending()) reportProblem();
}

bool SqlitePrefs::flushPending() {
    if (pending_.empty()) return true;
    if (!connect(kWriteBusyTimeoutMs)) return false;
    const bool several = pending_.size() > 1;
    int rc = several ? sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
        rc = writeOne(it->first, it->second);
    }
    if (several && rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const DbError err = dbError(db_, rc);
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        noteFailure(rc, err.message);
        return false;
    }
    for (const auto& [key, value] : pending_)
        traceChange(key, value, true);
    log::info("prefs: saved " + std::to_string(pending_.size()) + " waiting changes to " + path_);
    pending_.clear();
    noteSaved();
    return true;
}

int SqlitePrefs::writeOne(std::string_view key, const Change& value) {
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    bindBytes(stmt, 1, key);
    if (value) {
        std::visit(
            [stmt](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) {
                    sqlite3_bind_text(stmt, 2, "int", -1, SQLITE_STATIC);
                    sqlite3_bind_int(stmt, 3, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    sqlite3_bind_text(stmt, 2, "float", -1, SQLITE_STATIC);
                    if (std::isnan(v)) {
                        sqlite3_bind_null(stmt, 3);
                    } else {
                        sqlite3_bind_double(stmt, 3, static_cast<double>(v));
                    }
                } else {
                    sqlite3_bind_text(stmt, 2, "string", -1, SQLITE_STATIC);
                    bindBytes(stmt, 3, v);
                }
            },
            *value);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqlitePrefs::noteSaved() {
    if (problem_.empty()) return;
    log::info("prefs: saving to " + path_ + " works again");
    problem_.clear();
    problemPasses_ = false;
    logged_.clear();
}

void SqlitePrefs::noteFailure(int rc, const std::string& message) {
    // The same words at every failed try, so the log says it once.
    noteProblem("cannot write it: " + message, isContention(rc));
    // A connection that failed for another reason than a brief hold (a full disk, a file moved
    // away) is opened afresh on the next try.
    if (!problemPasses_) disconnect();
}

void SqlitePrefs::noteProblem(std::string problem, bool passing) {
    problem_ = std::move(problem);
    problemPasses_ = passing;
}

void SqlitePrefs::reportProblem() {
    if (problem_.empty() || problem_ == logged_) return;
    logged_ = problem_;
    const std::string line = "prefs: " + path_ + ": " + problem_ + "; " +
                             std::to_string(pending_.size()) +
                             " changes wait and are saved once it can be written";
    if (problemPasses_) {
        log::warn(line);
    } else {
        log::error(line);
    }
}

}  // namespace engine
