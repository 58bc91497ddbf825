/*
 * Bridges the engine's AsyncStore interface to the records that the page's script holds in
 * Module["savedPrefs"]. Reading is synchronous: readAll filters records already in memory by store
 * name and converts them one by one. Writing is not: write starts an IndexedDB transaction and
 * returns a ticket, and state is polled with that ticket until it reports Committed or Failed.
 * Strings come back to C++ through the shared slot saved.staged, so a stage call must be followed
 * by its copy before the next string is staged.
 */
#include "IndexedDbStore.h"

#include <emscripten.h>

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/log/Log.h"

namespace engine::prefs_detail {

namespace {

// Strings cross as a byte a character (see saved-prefs.pre.js); the JavaScript side hands a
// string's length first and its bytes when given the room.
// clang-format off
EM_JS(int, br_page_store_state, (), {
    var saved = Module["savedPrefs"];
    if (!saved) return 0;
    if (saved.heldElsewhere) return 3;
    return saved.records ? 1 : 2;
});

// Unlike br_page_store_state, this assumes Module["savedPrefs"] exists, so callers must rule out
// state 0 first. A missing message becomes "" and gives length 0.
EM_JS(int, br_page_store_stage, (int which), {
    // The string the next br_page_store_copy copies: 0 the read error, 1 the lock note,
    // 2 the last write error.
    var saved = Module["savedPrefs"];
    saved.staged = which === 0 ? saved.error : which === 1 ? saved.lockNote : saved.writeError;
    saved.staged = String(saved.staged || "");
    return saved.staged.length;
});

// Writes no terminating zero. The buffer must have room for the length that the stage call just
// returned.
EM_JS(void, br_page_store_copy, (char* out), {
    var s = Module["savedPrefs"].staged;
    for (var i = 0; i < s.length; ++i) HEAPU8[out + i] = s.charCodeAt(i) & 255;
});

EM_JS(int, br_page_store_select, (const char* name, int nameLength), {
    // Picks the records of this store out of all those read; returns how many.
    var saved = Module["savedPrefs"];
    var wanted = "";
    for (var i = 0; i < nameLength; ++i) wanted += String.fromCharCode(HEAPU8[name + i]);
    saved.selected = saved.records.filter(function (r) {
        // Record keys are [store name, pref key] pairs, so several stores can share one object
        // store. The indexes passed to the record functions below refer to this filtered list and
        // hold until the next select.
        return Array.isArray(r.key) && r.key.length === 2 && r.key[0] === wanted &&
               typeof r.key[1] === "string" && r.value !== null && typeof r.value === "object";
    });
    return saved.selected.length;
});

// The range check keeps the later cast to int in readAll well defined: a stored 2147483648 is
// reported as -1 and skipped instead of being converted.
EM_JS(int, br_page_store_record, (int index), {
    // The type of the record: 0 int, 1 float, 2 string, -1 unreadable.
    var v = Module["savedPrefs"].selected[index].value;
    if (v.type === "int" && Number.isInteger(v.value) && v.value >= -2147483648 &&
        v.value <= 2147483647) return 0;
    if (v.type === "float" && typeof v.value === "number") return 1;
    if (v.type === "string" && typeof v.value === "string") return 2;
    return -1;
});

EM_JS(int, br_page_store_stage_key, (int index), {
    var saved = Module["savedPrefs"];
    saved.staged = saved.selected[index].key[1];
    return saved.staged.length;
});

EM_JS(double, br_page_store_number, (int index), {
    return Module["savedPrefs"].selected[index].value.value;
});

EM_JS(int, br_page_store_stage_string, (int index), {
    var saved = Module["savedPrefs"];
    saved.staged = saved.selected[index].value.value;
    return saved.staged.length;
});

EM_JS(double, br_page_store_write, (const char* name, int nameLength, const char* key,
                                    int keyLength, int type, double number, const char* text,
                                    int textLength), {
    // type: -1 delete, 0 int, 1 float, 2 string. Returns the ticket of the write, 0 when it could
    // not start.
    var saved = Module["savedPrefs"];
    function bytes(p, n) {
        // Makes one character of 0 to 255 per byte, without decoding UTF-8. The bytes C3 A9 become
        // two characters, and br_page_store_copy turns them back into the same two bytes.
        var s = "";
        for (var i = 0; i < n; ++i) s += String.fromCharCode(HEAPU8[p + i]);
        return s;
    }
    var id = [bytes(name, nameLength), bytes(key, keyLength)];
    try {
        // Strict durability asks the browser to flush to disk before it reports completion, so
        // state 1 means more than a write sitting in a cache. A closed connection throws here and
        // ends in the catch below.
        var tx = saved.db.transaction("prefs", "readwrite", { durability: "strict" });
        var store = tx.objectStore("prefs");
        if (type < 0) {
            store.delete(id);
        } else {
            store.put({ type: ["int", "float", "string"][type],
                        value: type === 2 ? bytes(text, textLength) : number }, id);
        }
    } catch (e) {
        saved.writeError = String(e);
        return 0;
    }
    var ticket = saved.nextTicket++;
    saved.writes.set(ticket, { state: 0, error: "" });
    tx.oncomplete = function () { saved.writes.get(ticket).state = 1; };
    tx.onabort = function () {
        // The entry is still there, because br_page_store_write_state deletes it only once its
        // state is no longer 0. A failed request aborts its transaction, so this handler covers
        // request errors as well.
        var w = saved.writes.get(ticket);
        w.state = 2;
        w.error = String(tx.error || "the transaction was aborted");
    };
    return ticket;
});

// A finished ticket can be asked about once. A second call finds no entry and answers 2 even if
// the write was committed, so polling must stop at the first answer other than 0.
EM_JS(int, br_page_store_write_state, (double ticket), {
    // 0 in flight, 1 committed, 2 failed (its error staged as the last write error); a
    // finished write is forgotten once told.
    var saved = Module["savedPrefs"];
    var w = saved.writes.get(ticket);
    if (!w) return 2;
    if (w.state !== 0) saved.writes.delete(ticket);
    if (w.state === 2) saved.writeError = w.error;
    return w.state;
});
// clang-format on

std::string takeStaged(int length) {
    // The stage call sits in the argument, so it has already run by the time the copy starts.
    std::string out(static_cast<std::size_t>(length), '\0');
    if (length > 0) br_page_store_copy(out.data());
    return out;
}

int sizeOf(std::string_view s) {
    return static_cast<int>(s.size());
}

class IndexedDbStore final : public AsyncStore {
public:
    explicit IndexedDbStore(std::string name) : name_(std::move(name)) {}

    // Appends to `records` without clearing it. One unreadable value is logged and skipped while
    // the rest still load, and the result stays true.
    bool readAll(std::vector<Record>& records, std::string& error) override {
        if (br_page_store_state() != 1) {
            error = takeStaged(br_page_store_stage(0));
            return false;
        }
        const int count = br_page_store_select(name_.data(), sizeOf(name_));
        for (int i = 0; i < count; ++i) {
            const int type = br_page_store_record(i);
            // The key is copied out before the switch because staging a string value reuses the
            // same slot.
            std::string key = takeStaged(br_page_store_stage_key(i));
            switch (type) {
                case 0:
                    records.push_back({std::move(key), static_cast<int>(br_page_store_number(i))});
                    break;
                case 1:
                    records.push_back(
                        {std::move(key), static_cast<float>(br_page_store_number(i))});
                    break;
                case 2:
                    records.push_back({std::move(key), takeStaged(br_page_store_stage_string(i))});
                    break;
                default:
                    log::warn("prefs: skipped the unreadable value of \"" + utf8::printable(key) +
                              "\" in " + name_);
                    break;
            }
        }
        return true;
    }

    std::uint64_t write(std::string_view key, const std::optional<PrefValue>& value,
                        std::string& error) override {
        // Stays -1, which means delete, when `value` is empty.
        int type = -1;
        double number = 0.0;
        std::string_view text;
        if (value) {
            // The variant index doubles as the type code, so the alternatives of PrefValue must
            // stay in the order int, float, string. Another order would save values under the
            // wrong type name.
            type = static_cast<int>(value->index());
            if (const int* i = std::get_if<int>(&*value)) number = *i;
            // Widening a float to double is exact, so the narrowing cast in readAll gives back the
            // same float.
            if (const float* f = std::get_if<float>(&*value)) number = static_cast<double>(*f);
            if (const std::string* s = std::get_if<std::string>(&*value)) text = *s;
        }
        // The JavaScript side copies the bytes during this call, so the views need not outlive it.
        const double ticket =
            br_page_store_write(name_.data(), sizeOf(name_), key.data(), sizeOf(key), type, number,
                                text.data(), sizeOf(text));
        if (ticket == 0.0) error = takeStaged(br_page_store_stage(2));
        return static_cast<std::uint64_t>(ticket);
    }

    // The transaction's callbacks run from the browser's event loop. Code that polls in a loop
    // without returning there keeps seeing InFlight.
    WriteState state(std::uint64_t ticket, std::string& error) override {
        switch (br_page_store_write_state(static_cast<double>(ticket))) {
            case 0:
                return WriteState::InFlight;
            case 1:
                return WriteState::Committed;
            default:
                // Fetched at once, since a later failed write overwrites the shared error text.
                error = takeStaged(br_page_store_stage(2));
                return WriteState::Failed;
        }
    }

private:
    std::string name_;
};

}  // namespace

PageStore pageStore() {
    switch (br_page_store_state()) {
        case 0:
            return PageStore::Absent;
        case 1:
            return PageStore::Readable;
        case 3:
            return PageStore::HeldElsewhere;
        default:
            return PageStore::Unreadable;
    }
}

// The state check comes first because staging the note would touch an object that does not exist
// outside a page.
std::string pageStoreNote() {
    return br_page_store_state() == 0 ? std::string() : takeStaged(br_page_store_stage(1));
}

// The name is the first half of the record keys, so opening under another name finds none of the
// records saved under this one.
std::unique_ptr<AsyncStore> makeIndexedDbStore(std::string name) {
    return std::make_unique<IndexedDbStore>(std::move(name));
}

}  // namespace engine::prefs_detail
