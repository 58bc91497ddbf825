/*
 * Keeps the per-gun countdown of videos, where a gun's index is also its position in a string of
 * digits. Enabling the counter loads the string and picks the digit of the shop's current gun;
 * each completed video then lowers that digit, stores the string and refreshes the label. When the
 * digit reaches 0 the gun is added to the owned string and the achievements are checked.
 */
#include "game/rewards/WatchVideoToUnlock.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/rewards/Records.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/DigitString.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/PrefStore.h"

namespace game {

void WatchVideoToUnlock::describe(engine::TypeBuilder<WatchVideoToUnlock>& t) {
    t.field("videosCountText", &WatchVideoToUnlock::videosCountText);
    t.field("videoIndex", &WatchVideoToUnlock::videoIndex);
    t.field("videosCount", &WatchVideoToUnlock::videosCount);
    t.method("WatchVideoSuccessEvent", &WatchVideoToUnlock::WatchVideoSuccessEvent);
}

void WatchVideoToUnlock::onEnable() {
    instance = handle<WatchVideoToUnlock>();
    // The defaults are written once, on the first enable without a stored value, so later enables
    // keep the progress made.
    if (!prefstore::hasKey(kPrefKey)) prefstore::setString(kPrefKey, kDefaultCounts);
    videoIndex = UpgradeManager::carIndex;
    UpgradeWatchVideoCount = prefstore::getString(kPrefKey, kDefaultCounts);
    videosCount = digits::digitAt(UpgradeWatchVideoCount, videoIndex);
    showCount();
}

void WatchVideoToUnlock::WatchVideoSuccessEvent() {
    std::string counts = UpgradeWatchVideoCount;
    // For example, "03457" with videoIndex 2 reads 4, stores "03357" and shows 3.
    const int d = digits::digitAt(counts, videoIndex);
    videosCount = d;
    if (d >= 1) {
        videosCount = d - 1;
        counts = digits::withDigit(counts, videoIndex, videosCount);
        if (videosCount <= 0) {
            counts = digits::withDigit(counts, videoIndex, 0);
            // The shop's copy of the owned guns is what it last showed; without a live shop the
            // stored string is the same thing.
            UpgradeManager* shop = UpgradeManager::Instance.get();
            const std::string owned =
                shop != nullptr ? shop->vehicleBoughtString : GameEnumsManager::VehiclesUnlocked();
            // Ownership is written before the lowered count. An interruption between the two
            // leaves an owned gun with a count of 1, not a count of 0 without the gun.
            GameEnumsManager::VehiclesUnlocked(digits::withOwned(owned, videoIndex));
            if (shop != nullptr) shop->CarUnlockCheck(0);
            GameEnumsManager::LatestGunUnlocked(UpgradeManager::carIndex);
            engine::log::info("WatchVideoToUnlock:: gun unlocked " + std::to_string(videoIndex));
            // This has to follow the ownership write, since achievements about guns are measured
            // on stored progress.
            records::checkProgress(world());
        }
        prefstore::setString(kPrefKey, counts);
        // Reading the string back keeps the member equal to the store, which the next video counts
        // down from.
        UpgradeWatchVideoCount = prefstore::getString(kPrefKey, kDefaultCounts);
    }
    showCount();
}

void WatchVideoToUnlock::showCount() {
    if (engine::Text* label = videosCountText.get()) label->text = std::to_string(videosCount);
}

}  // namespace game
