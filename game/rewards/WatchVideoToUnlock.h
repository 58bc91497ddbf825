#pragma once
// The gun shop's count of rewarded videos still needed to unlock the gun on show. The counts of
// all guns live in the preference "watchVideoToUnlock", one digit per gun; the last video of a
// gun makes it owned.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace game {

class WatchVideoToUnlock : public engine::Component {
public:
    static constexpr const char* kPrefKey = "watchVideoToUnlock";
    // Gun 0 needs none; guns 1 to 4 need 3, 4, 5 and 7 videos.
    static constexpr const char* kDefaultCounts = "03457";

    // The one enabled last.
    static inline engine::Handle<WatchVideoToUnlock> instance;

    std::string UpgradeWatchVideoCount;
    int videoIndex = 0;   // index of the gun on show
    int videosCount = 0;  // videos the gun still needs
    engine::Handle<engine::Text> videosCountText;

    static void describe(engine::TypeBuilder<WatchVideoToUnlock>& t);

    // Reads the count of the gun on show each time the counter is shown.
    void onEnable() override;

    // One video was watched to the end for the gun on show. A count already at 0 (or not a
    // digit) changes nothing.
    void WatchVideoSuccessEvent();

private:
    void showCount();
};

}  // namespace game
