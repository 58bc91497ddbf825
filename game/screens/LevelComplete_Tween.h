#pragma once
// The level complete screen's star rating: two stars when less than half of the level's time
// was left, three otherwise. The best rating of each level is kept in the star string, and the
// stars earned pop in one after another.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

class LevelComplete_Tween : public engine::Component {
public:
    static inline engine::Handle<LevelComplete_Tween> Instance;

    std::vector<engine::Handle<engine::Image>> Stars;  // three, left to right
    std::string tempstars;
    int earnedStars = 0;  // shown on this screen; 0 when the level could not be rated

    static void describe(engine::TypeBuilder<LevelComplete_Tween>& t);

    void onCreate() override;
    // Rates the level, then shrinks every star to nothing, so the earned ones grow in when
    // their delays end.
    void onEnable() override;

    // Rates GameEnumsManager::currentLevelNumber by the time the level scene handed over
    // (GameManager::timeLimitAtEnd, timeLeftAtEnd) and raises its digit, never lowers it. No
    // slot in the star string, or no time limit (the screen opened without a level), rates
    // nothing: nothing is stored and no star shows.
    void Check_Stars();

    // 2 when the seconds the clock showed (the time left rounded up, as the countdown shows
    // it) are under half the limit (whole seconds, halved toward zero), else 3.
    static int rating(int limitSeconds, float secondsLeft);

private:
    void hideStarsToPop();
};

}  // namespace game
