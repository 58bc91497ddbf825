// Preference store costs. BM_PrefsSetInt and BM_RawSqliteUpsert do the same durable write (one
// autocommitted upsert, WAL, synchronous=FULL, same table) so their ratio is our overhead; the
// goal is BM_PrefsSetInt within 1.5x of BM_RawSqliteUpsert. Files live in a mkdtemp folder under
// /tmp, so the figures include that disk's fsync.

#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/prefs/SqlitePrefs.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        char pattern[] = "/tmp/br-prefs-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A handful of keys, cycled so each write updates an existing row as the game mostly does.
std::array<std::string, 16> benchKeys() {
    std::array<std::string, 16> keys;
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = "settings.key" + std::to_string(i);
    return keys;
}

void BM_PrefsSetInt(benchmark::State& state) {
    BenchDir dir;
    auto prefs = engine::SqlitePrefs::open(dir.file("prefs.sqlite"));
    if (!prefs->isPersistent()) {
        state.SkipWithError("could not create the store");
        return;
    }
    const auto keys = benchKeys();
    for (const auto& key : keys)
        prefs->setInt(key, 0);
    int i = 0;
    const bench::AllocScope allocs;
    for (auto _ : state) {
        prefs->setInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        ++i;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

// The same write done by hand: the store's file (so the same table), the same pragmas, one
// prepared upsert, autocommit.
void BM_RawSqliteUpsert(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    if (!engine::SqlitePrefs::open(path)->isPersistent()) {
        state.SkipWithError("could not create the store");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr,
                     nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db,
                           "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, "
                           "value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const auto keys = benchKeys();
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
        sqlite3_bind_blob(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 3, i);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(upsert);
        ++i;
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert)->Unit(benchmark::kMicrosecond);

// A set while another program holds the store's write lock: it must give up and keep the change
// waiting within a few milliseconds rather than freeze the frame. Goal: under 5 ms a set.
void BM_PrefsSetIntWhileTheWriteLockIsHeld(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    auto prefs = engine::SqlitePrefs::open(path);
    if (!prefs->isPersistent()) {
        state.SkipWithError("could not create the store");
        return;
    }
    prefs->setInt("coins", 0);
    sqlite3* other = nullptr;
    if (sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(other));
        sqlite3_close(other);
        return;
    }
    int i = 0;
    for (auto _ : state)
        prefs->setInt("coins", ++i);
    state.counters["waiting"] = prefs->hasUnsavedChanges() ? 1.0 : 0.0;
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_PrefsSetIntWhileTheWriteLockIsHeld)->Unit(benchmark::kMillisecond);

void BM_PrefsGetInt(benchmark::State& state) {
    BenchDir dir;
    auto prefs = engine::SqlitePrefs::open(dir.file("prefs.sqlite"));
    const auto keys = benchKeys();
    for (std::size_t k = 0; k < keys.size(); ++k)
        prefs->setInt(keys[k], static_cast<int>(k));
    std::size_t i = 0;
    const bench::AllocScope allocs;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs->getInt(keys[i % keys.size()], -1));
        ++i;
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocs.count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefsGetInt);

// Startup: open (integrity_check, schema check, load) a store holding 200 values.
void BM_PrefsOpen(benchmark::State& state) {
    BenchDir dir;
    const std::string path = dir.file("prefs.sqlite");
    {
        auto prefs = engine::SqlitePrefs::open(path);
        for (int k = 0; k < 200; ++k)
            prefs->setString("key" + std::to_string(k), "value");
    }
    for (auto _ : state) {
        auto prefs = engine::SqlitePrefs::open(path);
        benchmark::DoNotOptimize(prefs->hasKey("key0"));
    }
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
