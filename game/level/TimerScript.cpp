/*
 * Keeps a level clock that counts down or up by the frame's delta time and turns the seconds into
 * a label. Each running update changes TimeInSec, splits it into minutes, seconds and millisecond
 * digits, and pushes those to the text. Reaching zero while counting down stops the clock, records
 * the cause and asks the GameManager to end the level.
 */
#include "game/level/TimerScript.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/state/StaticVariables.h"

namespace game {

namespace {

struct ClockParts {
    int min = 0;
    int Sec = 0;
    int MilliSec = 0;
};

ClockParts partsOf(float timeInSec) {
    // Whole seconds round up, so the label reads 00:01 until the time is really gone. The
    // products stay in single precision, as the clock itself counts: 0.1 s must read 0 ms.
    const int c = static_cast<int>(std::ceil(timeInSec));
    // 61.25 s gives c = 62 and ms = 61250, hence min 1, Sec 2 and MilliSec 50, or "01:02:50s" in
    // full.
    const long long ms = static_cast<long long>(std::ceil(timeInSec * 1000.0f));
    return {c / 60, c % 60, static_cast<int>(ms % 100)};
}

std::string composeLabel(TimerScript::TimeFormats format, const ClockParts& p) {
    using F = TimerScript::TimeFormats;
    // Chosen by the rounded-up minutes: 59.5 s already counts as 1 minute and takes the long form,
    // while 59.0 s takes the short one.
    if (format == F::Auto) format = p.min > 0 ? F::MM_SS_MS : F::SS_MS;
    char buf[48];
    switch (format) {
        case F::SS:
            std::snprintf(buf, sizeof buf, "%02d", p.Sec);
            break;
        case F::SS_MS:
            std::snprintf(buf, sizeof buf, "%02d:%ds", p.Sec, p.MilliSec);
            break;
        case F::MM_SS:
            std::snprintf(buf, sizeof buf, "%02d:%02d", p.min, p.Sec);
            break;
        case F::MM_SS_MS:
        // Auto was replaced above, so it is listed here only to complete the switch.
        case F::Auto:
            std::snprintf(buf, sizeof buf, "%02d:%02d:%ds", p.min, p.Sec, p.MilliSec);
            break;
    }
    return buf;
}

}  // namespace

void TimerScript::describe(engine::TypeBuilder<TimerScript>& t) {
    t.field("Text_Timer", &TimerScript::Text_Timer);
    t.field("TimeInSec", &TimerScript::TimeInSec);
    t.field("TimeType", &TimerScript::TimeType);
    t.field("TimeFormat", &TimerScript::TimeFormat);
    t.field("min", &TimerScript::min);
    t.field("Sec", &TimerScript::Sec);
    t.field("MilliSec", &TimerScript::MilliSec);
    t.field("TimerCanRun", &TimerScript::TimerCanRun);
    t.method("Push_TimeText", &TimerScript::Push_TimeText);
}

std::string TimerScript::labelFor(TimeFormats format, float timeInSec) {
    return composeLabel(format, partsOf(timeInSec));
}

void TimerScript::onCreate() {
    myScript = handle<TimerScript>();
}

void TimerScript::onStart() {
    const GameManager* level = GameManager::Instance.get();
    // Overwrites any authored TimerCanRun; with no controller the clock simply runs.
    TimerCanRun = level == nullptr || !level->clocksHeld();
}

void TimerScript::onUpdate() {
    const float dt = world().time().deltaTime;
    if (TimeType == TimeTypes::Decrement) countDown(dt);
    if (TimeType == TimeTypes::Increment) countUp(dt);
}

void TimerScript::countDown(float dt) {
    if (!TimerCanRun) return;
    if (TimeInSec > 0.0f) {
        TimeInSec -= dt;
        // The frame that empties the clock ends the level and leaves the label as it was.
        if (TimeInSec > 0.0f) showTime();
    }
    // Tested outside the block above, so a clock that is already at zero when it runs also ends
    // the level.
    if (TimeInSec <= 0.0f) {
        // Stopping first makes the loss fire once; the clock stays still until something sets the
        // flag again.
        TimerCanRun = false;
        GameManager* level = GameManager::Instance.get();
        if (level == nullptr) {
            engine::log::info("TimerScript:: time is up; no level to end");
            return;
        }
        // Set before the call, so the cause is on record while the controller handles the loss.
        StaticVariables::From_Timer = true;
        level->LevelFail_M();
    }
}

void TimerScript::countUp(float dt) {
    if (!TimerCanRun) return;
    if (TimeInSec <= 0.0f) {
        // A stopwatch must be authored above zero to run at all.
        TimerCanRun = false;
        return;
    }
    // Has no upper limit and never ends the level.
    TimeInSec += dt;
    showTime();
}

void TimerScript::showTime() {
    const ClockParts p = partsOf(TimeInSec);
    min = p.min;
    Sec = p.Sec;
    MilliSec = p.MilliSec;
    Push_TimeText();
}

// Prints the stored parts, not TimeInSec, so after changing the time call showTime to refresh them
// first.
void TimerScript::Push_TimeText() {
    if (engine::Text* label = Text_Timer.get())
        label->text = composeLabel(TimeFormat, {min, Sec, MilliSec});
}

}  // namespace game
