// The countdown component: its five label formats, counting down and up, and what it does at
// zero with and without a level to end.

#include "game/level/TimerScript.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/level/GameManager.h"
#include "game/state/StaticVariables.h"

namespace {

using game::TimerScript;
using Format = TimerScript::TimeFormats;
using Type = TimerScript::TimeTypes;

// The expected labels round the seconds up, so 6.5 gives 07 and 66.5 gives 01:07. The last part
// fits the thousandths modulo 100, rounded and unpadded: 12.3456 leaves 345.6, then 45.6, shown as
// 46, while 0.1 leaves 100, shown as 0. Auto picks the form with minutes once the rounded-up
// seconds reach 60.
TEST(TimerLabels, EveryFormatAsTheClockShowsIt) {
    struct Case {
        Format format;
        float left;
        const char* label;
    };
    const Case cases[] = {
        {Format::SS, 6.5f, "07"},
        {Format::SS, 75.3f, "16"},  // seconds only, the minute is not shown
        {Format::SS_MS, 6.9449f, "07:45s"},
        {Format::SS_MS, 12.3456f, "13:46s"},
        {Format::SS_MS, 0.1f, "01:0s"},
        {Format::MM_SS, 66.5f, "01:07"},
        {Format::MM_SS, 75.3f, "01:16"},
        {Format::MM_SS, 0.4f, "00:01"},
        {Format::MM_SS_MS, 66.9449f, "01:07:45s"},
        {Format::Auto, 60.0f, "01:00:0s"},
        {Format::Auto, 59.0f, "59:0s"},
        {Format::Auto, 59.5f, "01:00:0s"},  // the ceiling is still a minute
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimerScript::labelFor(c.format, c.left), c.label)
            << static_cast<int>(c.format) << " at " << c.left;
    }
}

struct Clock : testing::Test {
    engine::World world;
    engine::Text& label = world.createObject("Label").addComponent<engine::Text>();
    TimerScript* clock = nullptr;

    // This body runs before the members are destroyed, so the values are reset while the world and
    // its clock still exist.
    ~Clock() override { game::resetRunValues(); }

    // The object is inactive while the fields are filled in, so the component first becomes active
    // with its label, type, time and format set. A second call adds another clock that writes to
    // the same label.
    TimerScript& make(Type type, float seconds, Format format = Format::MM_SS) {
        engine::GameObject& o = world.createObject("Clock");
        o.setActive(false);
        clock = &o.addComponent<TimerScript>();
        clock->Text_Timer = &label;
        clock->TimeType = type;
        clock->TimeInSec = seconds;
        clock->TimeFormat = format;
        o.setActive(true);
        return *clock;
    }
};

TEST_F(Clock, CountingDownToZeroWithoutALevelOnlyStops) {
    make(Type::Decrement, 0.75f);
    EXPECT_EQ(TimerScript::myScript.get(), clock);
    world.step(0.25f);
    EXPECT_TRUE(clock->TimerCanRun);
    EXPECT_EQ(label.text, "00:01");
    world.step(0.25f);
    world.step(0.25f);  // reaches zero: the label keeps what it showed
    EXPECT_EQ(label.text, "00:01");
    EXPECT_FALSE(clock->TimerCanRun);
    EXPECT_FALSE(game::StaticVariables::From_Timer);
    // One more step after the stop shows that the time stays at zero instead of going negative.
    world.step(0.25f);
    EXPECT_FLOAT_EQ(clock->TimeInSec, 0.0f);
}

TEST_F(Clock, AStoppedClockStandsStillAndARestartedOneGoesOn) {
    make(Type::Decrement, 10.0f);
    world.step(0.25f);
    clock->TimerCanRun = false;
    // Had the clock run, this step would have left about 9.42 instead of 9.75.
    world.step(1.0f / 3);
    EXPECT_FLOAT_EQ(clock->TimeInSec, 9.75f);
    clock->TimeInSec = 15.0f;
    clock->TimerCanRun = true;
    world.step(0.25f);
    EXPECT_EQ(label.text, "00:15");
    EXPECT_FLOAT_EQ(clock->TimeInSec, 14.75f);
}

TEST_F(Clock, CountingUpNeedsAStartAboveZero) {
    make(Type::Increment, 0.0f, Format::SS);
    world.step(0.25f);
    EXPECT_FALSE(clock->TimerCanRun);
    EXPECT_EQ(label.text, "");

    // The first clock is still in the world but has stopped, so the label now comes from this one:
    // 1.5 plus two steps of 0.25 makes 2.0, shown as 02.
    make(Type::Increment, 1.5f, Format::SS);
    world.step(0.25f);
    world.step(0.25f);
    EXPECT_FLOAT_EQ(clock->TimeInSec, 2.0f);
    EXPECT_EQ(label.text, "02");
}

}  // namespace
