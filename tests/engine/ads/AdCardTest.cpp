// One advert card: when its close button shows, what closes it, and when a video counts as
// watched.

#include "engine/ads/AdCard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AdCard;
using engine::AdKind;

// Feeds AdCard time and presses by hand, with no window or world, and reads its state back. play
// moves a card's clock in small steps, then press or back tries to close it, or a video is left to
// run out. Presses aim at the rectangle closeButton gives for the same screen size that press
// receives, so the tests hold wherever the button is laid out. The last two tests need no card:
// they check the countdown text and the button's bounds.
constexpr glm::ivec2 kScreen{1280, 720};

glm::vec2 centreOf(const engine::OverlayItem& r) {
    return r.min + r.size * 0.5f;
}

// Advances in 1/60 s frames, as the frame loop does, so rounding is what it will be there.
void play(AdCard& card, float seconds) {
    // Rounded, because a product just under a whole number would lose a frame if cut off; 1.9 s
    // gives 114 frames.
    const int frames = static_cast<int>(std::lround(seconds * 60.0f));
    for (int i = 0; i < frames; ++i)
        card.advance(1.0f / 60.0f);
}

TEST(AdCard, AnInterstitialCanBeClosedOnlyOnceItsCloseButtonShows) {
    struct Case {
        float at;
        bool byEscape;
        bool closes;
    };
    // 1.9 s and 2.5 s lie on either side of the moment the button appears, and Escape must obey it
    // just as a tap does.
    const Case cases[] = {{0.0f, false, false}, {1.0f, false, false}, {1.9f, true, false},
                          {2.5f, false, true},  {2.5f, true, true},   {30.0f, false, true}};
    const glm::vec2 close = centreOf(AdCard::closeButton(kScreen));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " s, " << (c.byEscape ? "Escape" : "tap"));
        AdCard card(AdKind::Interstitial);
        play(card, c.at);
        EXPECT_FALSE(card.isClosed()) << "an interstitial never closes by itself";
        EXPECT_EQ(card.closeVisible(), c.closes);
        if (c.byEscape) {
            card.back();
        } else {
            card.press(close, kScreen);
        }
        EXPECT_EQ(card.isClosed(), c.closes);
        EXPECT_FALSE(card.completed());
    }
}

TEST(AdCard, ATapBesideTheCloseButtonDoesNothing) {
    AdCard card(AdKind::Interstitial);
    play(card, 3.0f);
    const engine::OverlayItem close = AdCard::closeButton(kScreen);
    // Two pixels outside the min corner must miss; one pixel inside the opposite corner, further
    // down, must hit.
    card.press(close.min - glm::vec2(2.0f), kScreen);
    card.press(glm::vec2(kScreen) * 0.5f, kScreen);
    EXPECT_FALSE(card.isClosed());
    card.press(close.min + close.size - glm::vec2(1.0f), kScreen);
    EXPECT_TRUE(card.isClosed());
}

TEST(AdCard, AVideoClosedEarlyIsNotCompletedOneWatchedToTheEndIs) {
    struct Case {
        float closeAt;  // negative: never closed
        bool completed;
    };
    const Case cases[] = {{0.0f, false}, {3.0f, false}, {4.9f, false}, {-1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAt);
        AdCard card(AdKind::Rewarded);
        EXPECT_TRUE(card.closeVisible()) << "from the start";
        // The row with -1 skips the press, so the play below runs the video out; 4.9 s stops 6
        // frames short of that.
        if (c.closeAt >= 0.0f) {
            play(card, c.closeAt);
            card.press(centreOf(AdCard::closeButton(kScreen)), kScreen);
            EXPECT_TRUE(card.isClosed());
        }
        play(card, AdCard::kVideoSeconds);  // a closed card ignores the rest
        EXPECT_TRUE(card.isClosed());
        EXPECT_EQ(card.completed(), c.completed);
    }
}

TEST(AdCard, AVideoEndsInTheFrameItReachesFiveSeconds) {
    AdCard card(AdKind::Rewarded);
    // Five seconds less one frame is 299 steps, and the advance below is the 300th. The sum of 300
    // float steps need not be exactly 5, so an end check without slack could come a frame late.
    play(card, AdCard::kVideoSeconds - 1.0f / 60.0f);
    EXPECT_FALSE(card.isClosed());
    card.advance(1.0f / 60.0f);
    EXPECT_TRUE(card.isClosed());
    EXPECT_TRUE(card.completed());
    card.back();
    EXPECT_TRUE(card.completed()) << "closing after the end takes nothing back";
}

TEST(AdCard, EscapeClosesAVideoAtOnceWithoutTheReward) {
    AdCard card(AdKind::Rewarded);
    card.advance(0.1f);
    card.back();
    EXPECT_TRUE(card.isClosed());
    EXPECT_FALSE(card.completed());
}

TEST(AdCard, TheCountdownPutsTheSecondsLeftInEverySlot) {
    const struct {
        const char* countdown;
        const char* text;
    } cases[] = {
        {"Reward in {s} s", "Reward in 4 s"},
        {"{s}", "4"},
        {"{s}/{s}", "4/4"},
        {"no slot", "no slot"},
        {"{s", "{s"},
        {"", ""},
    };
    // A repeated slot is filled both times, while an unclosed one stays as written.
    for (const auto& c : cases)
        EXPECT_EQ(engine::countdownText(c.countdown, 4), c.text) << c.countdown;
}

TEST(AdCard, TheCloseButtonFitsInsideEveryScreenShape) {
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{720, 1280}, glm::ivec2{64, 64}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const engine::OverlayItem r = AdCard::closeButton(screen);
        EXPECT_GE(r.min.x, 0.0f);
        EXPECT_GE(r.min.y, 0.0f);
        EXPECT_LE(r.min.x + r.size.x, static_cast<float>(screen.x));
        EXPECT_LE(r.min.y + r.size.y, static_cast<float>(screen.y));
    }
}

}  // namespace
