// The person the bot plays like: the authored table is read strictly, and the person reacts no
// sooner than a person can, overshoots a flick and misses by more when the bottle is far or fast.

#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/level/HumanPlayer.h"
#include "tests/support/Assets.h"

namespace {

using game::HumanPlayer;
using game::HumanTraits;

// A table with every trait, `replace` swapped in for the line of the trait it names.
std::string table(const std::string& name = "", const std::string& entry = "") {
    const char* names[] = {"reactionSeconds",     "reactionSpreadSeconds", "correctionSeconds",
                           "dragPixelsPerSecond", "turnDegreesPerSecond",  "overshootShare",
                           "overshootSpread",     "aimErrorPixels",        "aimErrorPixelsPerMetre",
                           "trackingLagSeconds",  "settleSeconds",         "zoomDistance",
                           "secondChanceShare",   "offerDecisionSeconds",  "screenHeightPixels"};
    std::string out = "{";
    for (const char* n : names) {
        if (out.size() > 1) out += ",";
        out += "\"" + std::string(n) + "\": ";
        out += name == n ? entry : std::string(R"({"value": 0.5, "why": "a reason"})");
    }
    return out + "}";
}

TEST(HumanTraitsTable, TheShippedTableReadsWithEveryTrait) {
    std::string error;
    const std::optional<HumanTraits> t =
        game::readHumanTraits(std::string(BR_TEST_ASSET_DIR) + "/" + game::kHumanTraitsFile, error);
    ASSERT_TRUE(t) << error;
    // Published simple reaction times to a visual cue.
    EXPECT_GE(t->reactionSeconds, 0.2f);
    EXPECT_LE(t->reactionSeconds, 0.3f);
    EXPECT_GT(t->secondChanceShare, 0.0f);
    EXPECT_LT(t->secondChanceShare, 1.0f);
}

TEST(HumanTraitsTable, RefusesATableThatIsNotWhole) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"[1, 2]", "the table is not an object"},
        {table("zoomDistance", R"({"value": 11})"),
         "zoomDistance: needs {\"value\": number, \"why\": text}"},
        {table("zoomDistance", R"({"value": 11, "why": ""})"),
         "zoomDistance: needs {\"value\": number, \"why\": text}"},
        {table("zoomDistance", R"({"value": "far", "why": "x"})"),
         "zoomDistance: needs {\"value\": number, \"why\": text}"},
        {table("zoomDistance", "11"), "zoomDistance: needs {\"value\": number, \"why\": text}"},
        {table("reactionSeconds", R"({"value": -0.25, "why": "x"})"),
         "reactionSeconds: -0.250000 is not positive"},
        {table("secondChanceShare", R"({"value": 1.5, "why": "x"})"),
         "secondChanceShare: 1.500000 is not a share above 0, at most 1"},
        {table().substr(0, table().size() - 1) + R"(, "aimbot": {"value": 1, "why": "x"}})",
         "unknown trait 'aimbot'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(game::parseHumanTraits(c.text, error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_TRUE(game::parseHumanTraits(table(), error)) << error;
}

TEST(HumanPlayer, WaitsItsReactionTimeThenOvershootsAndCorrects) {
    const HumanTraits traits;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        HumanPlayer person(traits, seed);
        person.noticed(10.0f, {20.0f, 0.0f});
        EXPECT_FALSE(person.update(10.0f, false));
        // No one answers a visual cue in under 150 ms.
        EXPECT_FALSE(person.update(10.149f, false));
        EXPECT_TRUE(person.update(10.6f, false));
        ASSERT_EQ(person.phase(), HumanPlayer::Phase::Flicking);
        // The flick goes past the bottle, on the side it turns towards.
        EXPECT_GE(person.aimOffset(0.1f, 5.0f, 0.0f).x, 0.0f);
        // Arrived there, the person takes a moment to see it and correct.
        EXPECT_FALSE(person.update(10.7f, true));
        EXPECT_FALSE(person.update(10.7f + traits.correctionSeconds * 0.9f, true));
        EXPECT_TRUE(person.update(10.7f + traits.correctionSeconds, false));
        EXPECT_EQ(person.phase(), HumanPlayer::Phase::Aiming);
        // On the bottle, it holds the sight before firing.
        EXPECT_TRUE(person.update(11.0f, true));
        EXPECT_FALSE(person.readyToFire(11.0f + traits.settleSeconds * 0.5f));
        EXPECT_TRUE(person.readyToFire(11.0f + traits.settleSeconds + 0.01f));
        person.fired(11.2f);
        EXPECT_FALSE(person.readyToFire(11.3f));
    }
}

// The standard deviation of the aim error, degrees, over many aims at one kind of bottle.
float spread(float distance, float speedDegrees) {
    const HumanTraits traits;
    HumanPlayer person(traits, 42);
    double sum = 0.0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        person.fired(0.0f);
        person.update(1.0f, false);  // corrected: aiming afresh with a new error
        const glm::vec2 e = person.aimOffset(0.1f, distance, speedDegrees);
        sum += static_cast<double>(e.x * e.x);
    }
    return static_cast<float>(std::sqrt(sum / n));
}

TEST(HumanPlayer, MissesByMoreWhenTheBottleIsFarOrMoving) {
    const float nearStill = spread(5.0f, 0.0f);
    const float farStill = spread(12.0f, 0.0f);
    const float nearMoving = spread(5.0f, 15.0f);
    // A few pixels of a 0.1 degree per pixel view.
    EXPECT_GT(nearStill, 0.2f);
    EXPECT_LT(nearStill, 1.0f);
    EXPECT_GT(farStill, nearStill * 1.2f);
    EXPECT_GT(nearMoving, nearStill * 1.5f);
}

TEST(HumanPlayer, TakesTheSecondChanceAboutAsOftenAsItsShare) {
    HumanTraits traits;
    traits.secondChanceShare = 0.3f;
    HumanPlayer person(traits, 5);
    int taken = 0;
    for (int i = 0; i < 1000; ++i)
        taken += person.takesSecondChance() ? 1 : 0;
    EXPECT_NEAR(taken, 300, 60);
}

}  // namespace
