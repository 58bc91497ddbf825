/*
 * Turns a word id into its id string by searching a constant table of pairs. wordName() compares
 * the id with one entry after another and returns a view of the matching string literal, so
 * nothing is allocated and the view stays valid for the whole run. The ids have gaps (FreeGiftID
 * is 4, SelectModeID is 7), so an id's number cannot serve as an index into the table.
 */
#include "game/ui/WordIDs.h"

#include <array>

namespace game {

namespace {

// One row of the table. `name` is a view and owns nothing, so it must be given a string literal or
// something else that lives as long as the table.
struct Named {
    WordIDs id;
    std::string_view name;
};

// The size is written out by hand. One entry too many does not compile, but one too few leaves a
// last row with id 0 and an empty name. Id 0 is PlayID, whose real row comes first, so that lookup
// still works, while the word left out gets an empty name. A new enumerator needs its row here and
// a higher count.
constexpr std::array<Named, 92> kNames{{
    {WordIDs::PlayID, "PlayID"},
    {WordIDs::SettingsID, "SettingsID"},
    {WordIDs::MoreGamesID, "MoreGamesID"},
    {WordIDs::FreeGiftID, "FreeGiftID"},
    {WordIDs::SelectModeID, "SelectModeID"},
    {WordIDs::SinglePlayerID, "SinglePlayerID"},
    {WordIDs::MultiPlayerID, "MultiPlayerID"},
    {WordIDs::ComingSoonID, "ComingSoonID"},
    {WordIDs::SelectID, "SelectID"},
    {WordIDs::LoadingID, "LoadingID"},
    {WordIDs::BuyID, "BuyID"},
    {WordIDs::SpecialCarID, "SpecialCarID"},
    {WordIDs::UpgradeID, "UpgradeID"},
    {WordIDs::PausedID, "PausedID"},
    {WordIDs::RetryID, "RetryID"},
    {WordIDs::LevelCompleteID, "LevelCompleteID"},
    {WordIDs::AwesomeID, "AwesomeID"},
    {WordIDs::RewardID, "RewardID"},
    {WordIDs::NextID, "NextID"},
    {WordIDs::LikeTheGameID, "LikeTheGameID"},
    {WordIDs::TellUsMoreID, "TellUsMoreID"},
    {WordIDs::SpecialID, "SpecialID"},
    {WordIDs::CarsID, "CarsID"},
    {WordIDs::TryAgainID, "TryAgainID"},
    {WordIDs::LevelFailID, "LevelFailID"},
    {WordIDs::CollectID, "CollectID"},
    {WordIDs::TomorrowID, "TomorrowID"},
    {WordIDs::DailyBonusID, "DailyBonusID"},
    {WordIDs::DayID, "DayID"},
    {WordIDs::BikesID, "BikesID"},
    {WordIDs::RampModeID, "RampModeID"},
    {WordIDs::CareerModeID, "CareerModeID"},
    {WordIDs::SpecialEventsID, "SpecialEventsID"},
    {WordIDs::StartsInID, "StartsInID"},
    {WordIDs::CharacterID, "CharacterID"},
    {WordIDs::SelectLevelID, "SelectLevelID"},
    {WordIDs::LevelID, "LevelID"},
    {WordIDs::UnockID, "UnockID"},
    {WordIDs::YourRewardID, "YourRewardID"},
    {WordIDs::OkID, "OkID"},
    {WordIDs::MissionID, "MissionID"},
    {WordIDs::CollectCheckpointsID, "CollectCheckpointsID"},
    {WordIDs::TargettimeID, "TargettimeID"},
    {WordIDs::BonusID, "BonusID"},
    {WordIDs::CheckpointsDescID, "CheckpointsDescID"},
    {WordIDs::ParkTheBikeID, "ParkTheBikeID"},
    {WordIDs::ParkBikeDescID, "ParkBikeDescID"},
    {WordIDs::RacingDescID, "RacingDescID"},
    {WordIDs::ReviveID, "ReviveID"},
    {WordIDs::ContinueID, "ContinueID"},
    {WordIDs::Day1ID, "Day1ID"},
    {WordIDs::Day2ID, "Day2ID"},
    {WordIDs::Day3ID, "Day3ID"},
    {WordIDs::Day4ID, "Day4ID"},
    {WordIDs::Day5ID, "Day5ID"},
    {WordIDs::Day6ID, "Day6ID"},
    {WordIDs::Day7ID, "Day7ID"},
    {WordIDs::Gun1ID, "Gun1ID"},
    {WordIDs::Gun2ID, "Gun2ID"},
    {WordIDs::Gun3ID, "Gun3ID"},
    {WordIDs::Gun4ID, "Gun4ID"},
    {WordIDs::Gun5ID, "Gun5ID"},
    {WordIDs::WatchToUnlockID, "WatchToUnlockID"},
    {WordIDs::RateUSID, "RateUSID"},
    {WordIDs::RateDescID, "RateDescID"},
    {WordIDs::ShareID, "ShareID"},
    {WordIDs::ShareDescId, "ShareDescId"},
    {WordIDs::VideoID, "VideoID"},
    {WordIDs::FacebookID, "FacebookID"},
    {WordIDs::YoutubeID, "YoutubeID"},
    {WordIDs::InstagramID, "InstagramID"},
    {WordIDs::TwitterID, "TwitterID"},
    {WordIDs::WatchID, "WatchID"},
    {WordIDs::LikeID, "LikeID"},
    {WordIDs::FollowID, "FollowID"},
    {WordIDs::TweetID, "TweetID"},
    {WordIDs::SelectLanguageID, "SelectLanguageID"},
    {WordIDs::ExitOurGameID, "ExitOurGameID"},
    {WordIDs::ExitGameDescID, "ExitGameDescID"},
    {WordIDs::ExitDescID, "ExitDescID"},
    {WordIDs::YesID, "YesID"},
    {WordIDs::NoID, "NoID"},
    {WordIDs::RateItId, "RateItId"},
    {WordIDs::WarningID, "WarningID"},
    {WordIDs::WarningText1Id, "WarningText1Id"},
    {WordIDs::WarningText2ID, "WarningText2ID"},
    {WordIDs::WarningText3ID, "WarningText3ID"},
    {WordIDs::WarningText4ID, "WarningText4ID"},
    {WordIDs::Upgrade_unlockGunText1ID, "Upgrade_unlockGunText1ID"},
    {WordIDs::Upgrade_unlockGunText2ID, "Upgrade_unlockGunText2ID"},
    {WordIDs::Upgrade_unlockGunText3ID, "Upgrade_unlockGunText3ID"},
    {WordIDs::Upgrade_unlockGunText4ID, "Upgrade_unlockGunText4ID"},
}};

}  // namespace

std::string_view wordName(WordIDs id) {
    // The first match wins, and the cost grows with the position: UnockID is the 38th row and
    // takes 38 comparisons.
    for (const Named& n : kNames)
        if (n.id == id) return n.name;
    // A default view has no characters and a null data pointer, so test the result with empty()
    // before passing data() on.
    return {};
}

}  // namespace game
