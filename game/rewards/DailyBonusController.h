#pragma once
// The daily bonus panel of the level selection: one slot per day with its coins, a tick on the
// days already behind, a "tomorrow" banner on the next one, and a collect button on today's.
// Collecting pays the day's coins, marks it taken and shows the collected popup and a toast.
//
// Days are 24-hour periods counted from the last collection ("LastDayTimeA"), not calendar
// dates, so a player who collects at 20:00 gets the next day from 20:00 the next evening. A
// device clock set back opens nothing new. Each 24 hours that pass advance the offered day at
// most once, however often the screen is visited; a day left uncollected for 24 hours is left
// behind. Days beyond the last slot are offered on the last slot.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class DailyBonusController : public engine::Component {
public:
    // The days the panel offers, one slot each.
    static constexpr int kDays = 7;
    // Preference keys.
    static constexpr std::string_view LastDayTime = "LastDayTimeA";        // 64-bit date-time text
    static constexpr std::string_view BonusTaken = "BonusTakenB";          // "true" / "false"
    static constexpr std::string_view PreviousBonusC = "PreviousBonusCC";  // day last offered

    static inline engine::Handle<DailyBonusController> myScript;

    engine::Handle<engine::GameObject> DailyBonusObj;  // the panel
    float DelayForShowBonus = 0.0f;                    // seconds from the check to the panel
    // One entry per day slot (index = day - 1); every list has the same length.
    std::vector<engine::Handle<engine::Button>> BtnCollect;
    std::vector<int> Rewards1;  // coins
    // The reward labels; each label's parent carries the slot's background image.
    std::vector<engine::Handle<engine::Text>> Text_Bonus;
    std::vector<engine::Handle<engine::GameObject>> CoinsImg;
    std::vector<engine::Handle<engine::GameObject>> TickMark;
    std::vector<engine::Handle<engine::GameObject>> TomorrowBanner;
    bool IsTmrwBannerNeed = false;
    std::vector<std::string> BgSprite;  // the first is the background of today's and past slots
    std::vector<engine::Handle<engine::Image>> DayBonusImage;
    std::string BonusTakenSprite;  // replaces a slot's picture once its day is collected
    engine::Handle<engine::GameObject> dailyrewardCollecteddPopup;
    engine::Handle<engine::Text> dayrewardTxt;
    engine::Handle<engine::GameObject> oldRewardPopup;  // the slots, replaced by the popup

    // Working state of the last check.
    engine::Instant oldDate{};
    engine::Instant currentDate{};
    engine::Ticks Total_Diff_Time{0};
    int Diff_Days = 0;
    std::int64_t temp = 0;  // the stored value of "LastDayTimeA"
    int BonusAt_PreviousDay = 0;
    int BonusAt_Day = 0;  // 1-based

    static void describe(engine::TypeBuilder<DailyBonusController>& t);

    void onCreate() override;

    // True when the panel will open (after DelayForShowBonus).
    bool CheckDailyBonus();
    void ShowBonus();
    // Lays out the slots with `_day` (0-based) as today.
    void Set_BonuseText(int _day);
    void CollecctBonus();
    void DailyRewardColectd_OkaybtnClicked();
    void CloseBtnClicked();
    // The panel's double-by-video and share buttons: nothing yet.
    void VideoSuccess2XDailyBonus() {}
    void BtnAct_Share() {}

private:
    int days() const { return static_cast<int>(Rewards1.size()); }
    // The slot a day number is shown on: days beyond the last slot use the last one.
    int slotOf(int day) const;
    // "LastDayTimeA" as an instant; a value that does not read is replaced by `now` (logged).
    engine::Instant storedLastDay(engine::Instant now);
    void storeLastDay(engine::Instant instant);
    void shrink(engine::GameObject& object);
    void toast(const std::string& text);
};

// The level selection's page-action step for the daily bonus: the live panel checks, as long as
// fewer than seven collections have been confirmed. Nothing without a live panel.
void ShowDailyRewards();

}  // namespace game
