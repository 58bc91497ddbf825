// Reading and writing the one-character-per-item records (owned guns, stars) when the stored
// text is short, empty or holds characters nobody wrote on purpose.

#include "game/state/DigitString.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace game::digits;

// Pins the helpers that treat a string as a row of one-character slots addressed by a zero-based
// index. Reads must answer for an index below zero or past the end without failing, while the
// writers return text long enough to hold the slot they were asked for. Reading and writing differ
// on odd input: an unexpected character reads as a fallback, whereas an out-of-range rating is
// clamped before it is written.
TEST(DigitString, OwnedIsOnlyAOneInsideTheString) {
    struct Case {
        const char* owned;
        int index;
        bool expected;
    };
    const Case cases[] = {
        {"10000", 0, true},  {"10000", 1, false}, {"10000", 4, false},
        {"10000", 5, false}, {"", 0, false},      {"1", -1, false},
        {"x1 2", 1, true},   {"x1 2", 0, false},  {"2", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isOwned(c.owned, c.index), c.expected) << '"' << c.owned << "\" @" << c.index;
}

TEST(DigitString, OwningReplacesOneCharacterAndPadsShortStrings) {
    EXPECT_EQ(withOwned("10000", 3), "10010");
    EXPECT_EQ(withOwned("10010", 3), "10010");
    // Index 4 lies past a two-character text, so slots 2 and 3 are filled with '0' before the '1'
    // lands: "10" + "00" + "1".
    EXPECT_EQ(withOwned("10", 4), "10001");
    EXPECT_EQ(withOwned("", 0), "1");
    EXPECT_EQ(withOwned("a?", 1), "a1");  // other items are left as found
}

TEST(DigitString, StarsAreOneToThreeAndAnythingElseIsUnrated) {
    const std::string stars = "0123459x- ";
    // Digits above 3 read as 0 instead of being clamped to 3.
    const int expected[] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(starsAt(stars, i), expected[i]) << "char " << stars[static_cast<std::size_t>(i)];
    EXPECT_EQ(starsAt(stars, 10), 0);
    EXPECT_EQ(starsAt("", 0), 0);
    EXPECT_EQ(starsAt("3", -1), 0);
}

TEST(DigitString, RatingALevelWritesItsDigit) {
    EXPECT_EQ(withStars("0000", 2, 3), "0030");
    EXPECT_EQ(withStars("1", 3, 2), "1002");
    EXPECT_EQ(withStars("", 0, 7), "3");  // clamped to a valid rating
    EXPECT_EQ(withStars("22", 1, -1), "20");
}

TEST(DigitString, VideoCountsAreDigitsAndAnythingElseIsBelowOne) {
    const std::string counts = "03457x";
    // No upper limit of 3 applies here, and -1 keeps "no digit" apart from a stored 0.
    const int expected[] = {0, 3, 4, 5, 7, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(digitAt(counts, i), expected[i])
            << "char " << counts[static_cast<std::size_t>(i)];
    EXPECT_EQ(digitAt(counts, 6), -1);
    EXPECT_EQ(digitAt("", 0), -1);
    EXPECT_EQ(withDigit("03457", 4, 6), "03456");
    EXPECT_EQ(withDigit("0", 2, 3), "003");
}

}  // namespace
