#pragma once
// The word ids the pages' texts name (the store's own names, spelt as in texts/en.po). Words
// outside this list are named by their id string alone.

#include <cstdint>
#include <string_view>

namespace game {

enum class WordIDs : std::int32_t {
    PlayID = 0, SettingsID = 1, MoreGamesID = 2, FreeGiftID = 4, SelectModeID = 7,
    SinglePlayerID = 8, MultiPlayerID = 9, ComingSoonID = 10, SelectID = 11, LoadingID = 12,
    BuyID = 16, SpecialCarID = 25, UpgradeID = 26, PausedID = 27, RetryID = 28,
    LevelCompleteID = 29, AwesomeID = 30, RewardID = 31, NextID = 32, LikeTheGameID = 33,
    TellUsMoreID = 34, SpecialID = 35, CarsID = 38, TryAgainID = 39, LevelFailID = 40,
    CollectID = 41, TomorrowID = 42, DailyBonusID = 43, DayID = 44, BikesID = 46,
    RampModeID = 50, CareerModeID = 51, SpecialEventsID = 52, StartsInID = 53, CharacterID = 56,
    SelectLevelID = 57, LevelID = 58, UnockID = 60, YourRewardID = 62, OkID = 63, MissionID = 64,
    CollectCheckpointsID = 65, TargettimeID = 66, BonusID = 67, CheckpointsDescID = 68,
    ParkTheBikeID = 69, ParkBikeDescID = 70, RacingDescID = 71, ReviveID = 72, ContinueID = 73,
    Day1ID = 79, Day2ID = 80, Day3ID = 81, Day4ID = 82, Day5ID = 83, Day6ID = 84, Day7ID = 85,
    Gun1ID = 86, Gun2ID = 87, Gun3ID = 88, Gun4ID = 89, Gun5ID = 90, WatchToUnlockID = 92,
    RateUSID = 93, RateDescID = 94, ShareID = 95, ShareDescId = 96, VideoID = 97,
    FacebookID = 98, YoutubeID = 99, InstagramID = 100, TwitterID = 101, WatchID = 102,
    LikeID = 103, FollowID = 104, TweetID = 105, SelectLanguageID = 110, ExitOurGameID = 111,
    ExitGameDescID = 112, ExitDescID = 119, YesID = 120, NoID = 121, RateItId = 122,
    WarningID = 131, WarningText1Id = 132, WarningText2ID = 133, WarningText3ID = 134,
    WarningText4ID = 135, Upgrade_unlockGunText1ID = 136, Upgrade_unlockGunText2ID = 137,
    Upgrade_unlockGunText3ID = 138, Upgrade_unlockGunText4ID = 139,
};

// The id string of a word id ("PlayID"); empty for a value outside the enumeration.
std::string_view wordName(WordIDs id);

}  // namespace game
