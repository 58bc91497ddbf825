#pragma once
// Internal to engine/prefs: a store whose writes commit some time after they are asked for, as
// BrowserPrefs sees the browser's IndexedDB (web/IndexedDbStore.cpp). Writes are applied in the
// order they are started, so a later write to a key is never undone by an earlier one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsMap.h"

namespace engine::prefs_detail {

class AsyncStore {
public:
    struct Record {
        std::string key;
        PrefValue value;
    };
    enum class WriteState {
        InFlight,   // asked for, not committed yet
        Committed,  // on disk: it survives a reload and a crash
        Failed,     // not written; `error` says why
    };

    virtual ~AsyncStore() = default;

    // Every record of the store, as it was when the program started. False (with `error`) when
    // the store could not be read: then nothing in it is known.
    virtual bool readAll(std::vector<Record>& records, std::string& error) = 0;
    // Starts writing `value` under `key`, or deleting the key when there is no value. Returns
    // the write's ticket (never 0), or 0 with `error` when it could not start.
    virtual std::uint64_t write(std::string_view key, const std::optional<PrefValue>& value,
                                std::string& error) = 0;
    // Where the write of `ticket` stands. Once it has answered Committed or Failed, the ticket
    // is forgotten.
    virtual WriteState state(std::uint64_t ticket, std::string& error) = 0;

protected:
    AsyncStore() = default;
    AsyncStore(const AsyncStore&) = default;
    AsyncStore& operator=(const AsyncStore&) = default;
};

}  // namespace engine::prefs_detail
