#pragma once
// A button that offers a reward for watching a video. Each press asks the advertising facade
// for one video; a video watched to the end grants what `rewardtype` names, once per request.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class RewardedAds : public engine::Component {
public:
    enum class RewardType : int {
        coins = 0,
        doublesCoins = 1,
        getfullnitro = 2,
        extraLives = 3,
        lcFourTimesScore = 4,
        watchVideoToUnlockUpgrade = 5,
        skipthisLevel = 6,
    };

    RewardType rewardtype = RewardType::coins;
    // Coins of a `coins` grant (twice as many for `doublesCoins`); the double-score grant
    // leaves the amount it paid here.
    int videoRewardCoins = 0;

    static void describe(engine::TypeBuilder<RewardedAds>& t);

    // Bound to the button's press. Without an advertising facade nothing is asked and nothing
    // is granted.
    void ShowRewardedAds();
    // The facade's answer; a component destroyed before it came misses it.
    void VideoComplete(bool completed);

    // What the player is told after a coin grant.
    static std::string coinsToast(int amount);
};

}  // namespace game

template <>
struct engine::EnumTraits<game::RewardedAds::RewardType> {
    static constexpr std::string_view name = "RewardType";
    static constexpr std::array<EnumEntry, 7> entries{{
        {"coins", 0},
        {"doublesCoins", 1},
        {"getfullnitro", 2},
        {"extraLives", 3},
        {"lcFourTimesScore", 4},
        {"watchVideoToUnlockUpgrade", 5},
        {"skipthisLevel", 6},
    }};
};
