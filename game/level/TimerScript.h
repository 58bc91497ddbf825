#pragma once
// A count-down (or count-up) clock with a label in one of five formats. Counting down, it ends
// the level as lost when it reaches zero and records that the clock caused it. The level
// controller stops and restarts it (doctor popup, second chance, end of level).

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TimerScript : public engine::Component {
public:
    enum class TimeTypes : int { Increment = 0, Decrement = 1 };
    enum class TimeFormats : int { SS = 0, SS_MS = 1, MM_SS = 2, MM_SS_MS = 3, Auto = 4 };

    engine::Handle<engine::Text> Text_Timer;
    // The clock created last; the level controller and the second chance reach it here.
    static inline engine::Handle<TimerScript> myScript;
    float TimeInSec = 0.0f;  // seconds on the clock, game (scaled) time
    TimeTypes TimeType = TimeTypes::Decrement;
    TimeFormats TimeFormat = TimeFormats::MM_SS;
    // Whole minutes and the seconds past them, as shown.
    int min = 0;
    int Sec = 0;
    // The last two digits of the milliseconds (not hundredths): 12.3456 s gives 46.
    int MilliSec = 0;
    bool TimerCanRun = false;

    static void describe(engine::TypeBuilder<TimerScript>& t);

    void onCreate() override;
    // Starts the clock, unless the level controller holds its clocks at that moment (a popup
    // opened as the level began).
    void onStart() override;
    void onUpdate() override;

    // Writes min, Sec and MilliSec to the label in the current format; no label, no text.
    void Push_TimeText();

    // What the label shows for `timeInSec` on the clock: labelFor(MM_SS, 75.3f) is "01:16".
    static std::string labelFor(TimeFormats format, float timeInSec);

private:
    void countDown(float dt);
    void countUp(float dt);
    void showTime();
};

}  // namespace game

template <>
struct engine::EnumTraits<game::TimerScript::TimeTypes> {
    static constexpr std::string_view name = "TimeTypes";
    static constexpr std::array<EnumEntry, 2> entries{{{"Increment", 0}, {"Decrement", 1}}};
};

template <>
struct engine::EnumTraits<game::TimerScript::TimeFormats> {
    static constexpr std::string_view name = "TimeFormats";
    static constexpr std::array<EnumEntry, 5> entries{{
        {"SS", 0},
        {"SS_MS", 1},
        {"MM_SS", 2},
        {"MM_SS_MS", 3},
        {"Auto", 4},
    }};
};
