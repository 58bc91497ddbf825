#pragma once
// An AsyncStore in memory for BrowserPrefs's tests: writes wait in order until the test commits
// or fails them, as the browser's IndexedDB would report them, on a "disk" that outlives the
// store so that a reload can be played.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/AsyncStore.h"

namespace prefs_test {

struct FakeDisk {
    std::map<std::string, engine::prefs_detail::PrefValue> records;
    std::optional<std::string> readError;   // readAll fails with it
    std::optional<std::string> startError;  // write refuses to start with it
};

class FakeAsyncStore final : public engine::prefs_detail::AsyncStore {
public:
    explicit FakeAsyncStore(std::shared_ptr<FakeDisk> disk) : disk_(std::move(disk)) {}

    // Commits the `n` oldest writes in flight (all by default) to the disk.
    void commit(std::size_t n = SIZE_MAX) {
        for (; n > 0 && !inFlight_.empty(); --n) {
            Write& w = inFlight_.front();
            if (w.value) {
                disk_->records.insert_or_assign(w.key, *w.value);
            } else {
                disk_->records.erase(w.key);
            }
            states_[w.ticket] = WriteState::Committed;
            inFlight_.pop_front();
        }
    }
    // Fails every write in flight with `why`, writing nothing.
    void failAll(const std::string& why) {
        for (const Write& w : inFlight_) {
            states_[w.ticket] = WriteState::Failed;
            errors_[w.ticket] = why;
        }
        inFlight_.clear();
    }
    std::size_t inFlight() const { return inFlight_.size(); }
    // Tickets the store still has to tell about: none may be left behind for ever.
    std::size_t remembered() const { return states_.size(); }

    bool readAll(std::vector<Record>& records, std::string& error) override {
        if (disk_->readError) {
            error = *disk_->readError;
            return false;
        }
        for (const auto& [key, value] : disk_->records)
            records.push_back({key, value});
        return true;
    }

    std::uint64_t write(std::string_view key,
                        const std::optional<engine::prefs_detail::PrefValue>& value,
                        std::string& error) override {
        if (disk_->startError) {
            error = *disk_->startError;
            return 0;
        }
        inFlight_.push_back({++lastTicket_, std::string(key), value});
        states_[lastTicket_] = WriteState::InFlight;
        return lastTicket_;
    }

    WriteState state(std::uint64_t ticket, std::string& error) override {
        const auto it = states_.find(ticket);
        if (it == states_.end()) {
            error = "unknown ticket";
            return WriteState::Failed;
        }
        const WriteState s = it->second;
        if (s == WriteState::Failed) error = errors_[ticket];
        if (s != WriteState::InFlight) states_.erase(it);
        return s;
    }

private:
    struct Write {
        std::uint64_t ticket;
        std::string key;
        std::optional<engine::prefs_detail::PrefValue> value;
    };
    std::shared_ptr<FakeDisk> disk_;
    std::deque<Write> inFlight_;
    std::map<std::uint64_t, WriteState> states_;
    std::map<std::uint64_t, std::string> errors_;
    std::uint64_t lastTicket_ = 0;
};

}  // namespace prefs_test
