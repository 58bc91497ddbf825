#include "engine/prefs/BrowserPrefs.h"

#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {

using prefs_detail::AsyncStore;
using prefs_detail::PrefValue;

BrowserPrefs::BrowserPrefs(std::string name, std::unique_ptr<AsyncStore> store)
    : name_(std::move(name)), store_(std::move(store)) {}

BrowserPrefs::~BrowserPrefs() {
    // Nothing to wait for: the browser finishes the writes under way after the game has gone,
    // and a page being closed cannot wait anyway. What was never traced saved may be lost.
    if (!pending_.empty()) {
        log::warn("prefs: " + std::to_string(pending_.size()) + " changes to " + name_ +
                  " were not yet known to be saved");
    }
}

std::unique_ptr<BrowserPrefs> BrowserPrefs::open(std::string name,
                                                 std::unique_ptr<AsyncStore> store,
                                                 Opening opening) {
    std::unique_ptr<BrowserPrefs> prefs(new BrowserPrefs(std::move(name), std::move(store)));
    if (opening.heldElsewhere) {
        prefs->heldElsewhere_ = true;
        prefs->problem_ = "another tab of the game holds the store " + prefs->name_;
        log::info("prefs: " + prefs->problem_ + "; left it as it is");
        return prefs;
    }
    std::vector<AsyncStore::Record> records;
    std::string error;
    if (!prefs->store_->readAll(records, error)) {
        prefs->noteProblem("the browser's storage cannot be read (" + error +
                           "); playing on defaults, and nothing is saved so that what it holds "
                           "is not overwritten");
        return prefs;
    }
    prefs->readable_ = true;
    for (AsyncStore::Record& r : records)
        prefs->values_.set(r.key, std::move(r.value));
    return prefs;
}

void BrowserPrefs::save(std::string_view key, Change value) {
    // No write is ever on disk as the setter returns.
    traceChange(key, value, false);
    if (heldElsewhere_) return;
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        it = pending_.emplace(std::string(key), Waiting{}).first;
    } else if (it->second.ticket != 0) {
        overtaken_.emplace(it->second.ticket, it->first);
    }
    it->second.value = std::move(value);
    it->second.ticket = 0;
    if (readable_) startWrite(it->first, it->second);
}

bool BrowserPrefs::startWrite(const std::string& key, Waiting& waiting) {
    std::string error;
    waiting.ticket = store_->write(key, waiting.value, error);
    if (waiting.ticket == 0) noteProblem("cannot write to the browser's storage: " + error);
    return waiting.ticket != 0;
}

void BrowserPrefs::retryPending() {
    if (!readable_) return;
    std::string error;
    for (auto it = overtaken_.begin(); it != overtaken_.end();) {
        // Its outcome no longer matters: a later write of the key follows it.
        it = store_->state(it->first, error) == AsyncStore::WriteState::InFlight
                 ? std::next(it)
                 : overtaken_.erase(it);
    }
    bool failed = false;
    std::size_t saved = 0;
    for (auto it = pending_.begin(); it != pending_.end();) {
        Waiting& w = it->second;
        if (w.ticket == 0) {
            failed = !startWrite(it->first, w) || failed;
            ++it;
            continue;
        }
        switch (store_->state(w.ticket, error)) {
            case AsyncStore::WriteState::InFlight:
                ++it;
                break;
            case AsyncStore::WriteState::Committed:
                traceChange(it->first, w.value, true);
                ++saved;
                it = pending_.erase(it);
                break;
            case AsyncStore::WriteState::Failed:
                // Started again at the next call, not at once: a full store refuses at once.
                noteProblem("the browser did not save a change: " + error);
                failed = true;
                w.ticket = 0;
                ++it;
                break;
        }
    }
    if (saved > 0 && !failed && !problem_.empty()) {
        log::info("prefs: saving to " + name_ + " works again");
        problem_.clear();
    }
}

void BrowserPrefs::noteProblem(std::string problem) {
    // The same words at every failed try, so the log says it once.
    if (problem == problem_) return;
    problem_ = std::move(problem);
    log::error("prefs: " + name_ + ": " + problem_);
}

}  // namespace engine
