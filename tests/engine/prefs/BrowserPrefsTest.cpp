// BrowserPrefs over a store whose writes commit later, as the page's IndexedDB does.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeAsyncStore.h"
#include "engine/prefs/BrowserPrefs.h"
#include "tests/support/TraceEvents.h"

namespace {

using engine::BrowserPrefs;
using prefs_test::FakeAsyncStore;
using prefs_test::FakeDisk;

class BrowserPrefsTest : public ::testing::Test {
protected:
    // Opens the store afresh on the same disk, as a reload of the page does.
    BrowserPrefs& reload(BrowserPrefs::Opening opening = {}) {
        // The old prefs go before the new store opens on the same disk. References from an earlier
        // reload() are dead from here on.
        prefs_.reset();
        auto store = std::make_unique<FakeAsyncStore>(disk_);
        // Taken before ownership moves into the prefs; good until the next reload().
        store_ = store.get();
        prefs_ = BrowserPrefs::open("/home/web_user/prefs", std::move(store), opening);
        return *prefs_;
    }
    // The "saved" flags of the pref events traced for `key` since the last call.
    std::vector<bool> savedFlags(const std::string& key) {
        // take() empties the trace for every key, so events of other keys are lost to later calls
        // as well.
        std::vector<bool> flags;
        for (const auto& e : trace_.take()) {
            if (e.text("key") == key) flags.push_back(e.flag("saved"));
        }
        return flags;
    }

    // Shared with each store in turn, so records outlast a reload. Tests also change it directly,
    // to plant records or errors.
    std::shared_ptr<FakeDisk> disk_ = std::make_shared<FakeDisk>();
    test_support::TraceEvents trace_{"pref"};
    std::unique_ptr<BrowserPrefs> prefs_;
    FakeAsyncStore* store_ = nullptr;
};

TEST_F(BrowserPrefsTest, AChangeIsReportedSavedOnlyOnceTheBrowserCommittedIt) {
    BrowserPrefs& p = reload();
    p.setInt("levels", 2);
    EXPECT_EQ(p.getInt("levels"), 2);
    // The change itself is traced at once as unsaved; a second event, with true, follows only when
    // a retry finds the write committed.
    EXPECT_EQ(savedFlags("levels"), std::vector<bool>{false});
    p.retryPending();  // still in flight
    EXPECT_TRUE(p.hasUnsavedChanges());
    EXPECT_TRUE(savedFlags("levels").empty());

    store_->commit();
    p.retryPending();
    EXPECT_FALSE(p.hasUnsavedChanges());
    EXPECT_EQ(savedFlags("levels"), std::vector<bool>{true});
    EXPECT_FALSE(p.savesFailing());
    EXPECT_EQ(store_->remembered(), 0u);

    EXPECT_EQ(reload().getInt("levels"), 2);
}

TEST_F(BrowserPrefsTest, OnlyTheLatestOfQuickChangesIsReportedSavedAndReadAfterAReload) {
    BrowserPrefs& p = reload();
    p.setInt("coins", 10);
    p.setInt("coins", 20);
    p.deleteKey("gone");
    p.setString("name", "Ann");
    store_->commit(1);  // the first write of coins: overtaken, not a save of the latest value
    p.retryPending();
    // One false for each setInt, and no true for the 10 that has just been committed, because 20
    // has already replaced it.
    EXPECT_EQ(savedFlags("coins"), (std::vector<bool>{false, false}));
    EXPECT_TRUE(p.hasUnsavedChanges());

    store_->commit();
    p.retryPending();
    // Both writes of coins are committed by now, yet a single true is traced, for the 20.
    EXPECT_EQ(savedFlags("coins"), std::vector<bool>{true});
    EXPECT_FALSE(p.hasUnsavedChanges());
    EXPECT_EQ(store_->remembered(), 0u);

    BrowserPrefs& again = reload();
    EXPECT_EQ(again.getInt("coins"), 20);
    EXPECT_EQ(again.getString("name"), "Ann");
    EXPECT_FALSE(again.hasKey("gone"));
}

TEST_F(BrowserPrefsTest, ARefusedWriteIsToldAndTriedAgainUntilItIsSaved) {
    BrowserPrefs& p = reload();
    p.setInt("levels", 3);
    store_->failAll("QuotaExceededError");
    p.retryPending();
    EXPECT_TRUE(p.savesFailing());
    EXPECT_NE(p.saveProblem().find("QuotaExceededError"), std::string::npos);
    // This retry only took in the refusal; it did not start a new write. That is left to the next
    // call, so a refused change needs two retries and a commit in between before it counts as
    // saved.
    EXPECT_EQ(store_->inFlight(), 0u);

    p.retryPending();  // written again
    ASSERT_EQ(store_->inFlight(), 1u);
    store_->commit();
    p.retryPending();
    EXPECT_FALSE(p.savesFailing());
    EXPECT_FALSE(p.hasUnsavedChanges());
    EXPECT_EQ(reload().getInt("levels"), 3);
}

TEST_F(BrowserPrefsTest, AWriteThatCannotStartWaitsForTheNextTry) {
    BrowserPrefs& p = reload();
    disk_->startError = "InvalidStateError";
    p.setFloat("volume", 0.25f);
    // The failure shows straight from setFloat, with no retry needed, since the write never began
    // and there is no later outcome to wait for.
    EXPECT_TRUE(p.savesFailing());
    EXPECT_EQ(store_->inFlight(), 0u);

    disk_->startError.reset();
    // The first retry starts the write, and the one after the commit learns that it went through.
    p.retryPending();
    store_->commit();
    p.retryPending();
    EXPECT_FALSE(p.savesFailing());
    EXPECT_FLOAT_EQ(reload().getFloat("volume"), 0.25f);
}

TEST_F(BrowserPrefsTest, AStoreThatCannotBeReadIsNeverWrittenOver) {
    disk_->records.insert_or_assign("levels", 7);
    disk_->readError = "UnknownError";
    BrowserPrefs& p = reload();
    EXPECT_FALSE(p.isReadable());
    EXPECT_TRUE(p.savesFailing());
    // The caller's default comes back, not the 7 on disk, which could not be read.
    EXPECT_EQ(p.getInt("levels", 1), 1);

    p.setInt("levels", 2);
    p.retryPending();
    EXPECT_EQ(p.getInt("levels"), 2);  // played with, in memory
    EXPECT_EQ(store_->inFlight(), 0u);
    // With the error gone a fresh open finds the 7 again: the 2 lived only in the earlier prefs
    // and went with them.
    disk_->readError.reset();
    EXPECT_EQ(reload().getInt("levels"), 7);
}

TEST_F(BrowserPrefsTest, AStoreAnotherTabHoldsIsNeitherReadNorWritten) {
    disk_->records.insert_or_assign("levels", 7);
    // The flag is passed for this opening only; the plain reload() at the end opens the same disk
    // as if the other tab had let go.
    BrowserPrefs& p = reload({.heldElsewhere = true});
    EXPECT_TRUE(p.heldElsewhere());
    EXPECT_EQ(p.whereHeld(), "in another tab of this browser");
    EXPECT_FALSE(p.hasKey("levels"));
    p.setInt("levels", 1);
    // The change started no write, so the 7 is still there for the next opening to read.
    EXPECT_EQ(store_->inFlight(), 0u);
    EXPECT_EQ(reload().getInt("levels"), 7);
}

}  // namespace
