// The house advertising facade: when and how requests are answered in both presentations,
// consent storage and the trace.

#include "engine/ads/HouseAds.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/ads/RewardedAnswer.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"

namespace {

using ads_test::AdvertTrace;
using ads_test::Answers;
using engine::AdCard;
using engine::AdPresentation;
using engine::HouseAds;
using engine::RewardedAnswer;
using engine::World;
using Lines = std::vector<std::string>;

// Steps a World by hand and checks when HouseAds calls back, with no window involved. A headless
// request is queued and answered by the next step. With cards, the tests play the frame loop's
// part: advanceShown and backShown run and close the card, and the step after that gives the
// answer. Answers notes each callback it made with the frame it came in, so order and timing can
// both be compared. The usual order is install, initialize, request, step; services such as
// HeadlessAdAnswers or Prefs are put into the world beforehand.
constexpr float kFrame = 1.0f / 60.0f;

class HouseAdsTest : public testing::Test {
protected:
    // Take the returned reference again after a second call on the same world, as the consent test
    // does; an earlier one may no longer be the world's facade.
    HouseAds& install(AdPresentation p = AdPresentation::Headless) {
        HouseAds& ads = HouseAds::install(world, p);
        ads.initialize();
        return ads;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }

    World world;
    // Destroyed before world, while unanswered callbacks may still point at it. This works because
    // tearing down a world calls none of them, which TeardownDropsPendingRequestsWithoutACall
    // checks.
    Answers answers;
};

TEST_F(HouseAdsTest, IsTheWorldsFacade) {
    EXPECT_EQ(engine::Ads::find(world), nullptr);
    HouseAds& ads = install();
    EXPECT_EQ(engine::Ads::find(world), &ads);
}

// One world at a time: these build their own, one per case.
TEST(HouseAds, HeadlessAnswersArriveAtTheStartOfTheNextFrameAsTheAnswerServiceSays) {
    struct Case {
        std::optional<RewardedAnswer> answer;  // none: no HeadlessAdAnswers service
        const char* rewarded;
    };
    const Case cases[] = {{std::nullopt, "video:true"},
                          {RewardedAnswer::Complete, "video:true"},
                          {RewardedAnswer::Close, "video:false"},
                          {RewardedAnswer::Fail, "video:false"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? std::string(engine::rewardedAnswerName(*c.answer)) : "none");
        World w;
        // The row with no answer leaves the service out, and a rewarded video then counts as
        // watched.
        if (c.answer)
            w.services().provide(std::make_unique<engine::HeadlessAdAnswers>()).rewarded =
                *c.answer;
        HouseAds& ads = HouseAds::install(w, AdPresentation::Headless);
        ads.initialize();
        Answers got;
        // Proves the answer comes from a hook at the start of the frame, before any update.
        bool updated = false;
        // The flag is not set back, so an answer that came after frame 0 reached its Tweens phase
        // would fail the check in the callback.
        w.addHook(engine::FramePhase::Tweens, [&](float) { updated = true; });
        ads.showRewardedVideo([&, done = got.rewarded(w, "video")](bool completed) {
            EXPECT_FALSE(updated) << "answered before the frame's updates";
            done(completed);
        });
        ads.showInterstitial(got.closed(w, "poster"));
        EXPECT_TRUE(got.entries.empty()) << "never inside the request";
        EXPECT_FALSE(ads.isShowing()) << "nothing covers a headless game";

        w.step(kFrame);
        // The poster is closed in all four rows, even where the video fails.
        EXPECT_EQ(got.whats(), (Lines{c.rewarded, "poster:closed"}));
        w.step(kFrame);
        w.step(kFrame);
        EXPECT_EQ(got.entries.size(), 2u) << "exactly once";
        // The first step is frame 0, so a request made before it is answered there.
        EXPECT_EQ(got.entries[0].frame, 0);
        EXPECT_EQ(ads.pendingCount(), 0u);
    }
}

TEST_F(HouseAdsTest, TheAnswerIsReadWhenItIsGivenNotWhenAsked) {
    auto& mode = world.services().provide(std::make_unique<engine::HeadlessAdAnswers>());
    HouseAds& ads = install();
    ads.showRewardedVideo(answers.rewarded(world, "a"));
    // The request is already queued here; the step below must go by this newer value.
    mode.rewarded = RewardedAnswer::Close;
    frames(1);
    EXPECT_EQ(answers.whats(), Lines{"a:false"});
}

TEST_F(HouseAdsTest, ARequestMadeDuringAFrameIsAnsweredInTheNextOne) {
    HouseAds& ads = install();
    frames(1);
    world.addHook(engine::FramePhase::Tweens, [&](float) {
        // The hook runs in each frame, and the check limits it to one request. Frame 1 has given
        // its answers by then, so this one waits for frame 2.
        if (world.currentFrame() == 1) ads.showRewardedVideo(answers.rewarded(world, "mid"));
    });
    frames(1);
    EXPECT_TRUE(answers.entries.empty());
    frames(1);
    ASSERT_EQ(answers.whats(), Lines{"mid:true"});
    EXPECT_EQ(answers.entries[0].frame, 2);
}

TEST_F(HouseAdsTest, ACallbackMayAskAgainAndIsAnsweredAFrameLater) {
    HouseAds& ads = install();
    int asked = 0;
    // A named std::function, so that it can pass itself on. It asks again after rounds 0 and 1 and
    // stops when asked reaches 3. Answering must not take up requests added meanwhile, or all
    // three would arrive in frame 0.
    std::function<void(bool)> again = [&](bool completed) {
        answers.rewarded(world, "round" + std::to_string(asked))(completed);
        if (++asked < 3) ads.showRewardedVideo(again);
    };
    ads.showRewardedVideo(again);
    frames(5);
    ASSERT_EQ(answers.whats(), (Lines{"round0:true", "round1:true", "round2:true"}));
    EXPECT_EQ(answers.entries[0].frame, 0);
    EXPECT_EQ(answers.entries[1].frame, 1);
    EXPECT_EQ(answers.entries[2].frame, 2);
}

TEST_F(HouseAdsTest, RequestsAreAnsweredInTheOrderTheyWereMade) {
    HouseAds& ads = install();
    ads.showRewardedVideo(answers.rewarded(world, "first"));
    ads.showInterstitial(answers.closed(world, "second"));
    ads.showRewardedVideo(answers.rewarded(world, "third"));
    ads.showInterstitial();  // no callback: nothing to call, still answered
    frames(1);
    EXPECT_EQ(answers.whats(), (Lines{"first:true", "second:closed", "third:true"}));
    EXPECT_EQ(ads.pendingCount(), 0u);
}

TEST(HouseAds, TeardownDropsPendingRequestsWithoutACall) {
    for (AdPresentation p : {AdPresentation::Headless, AdPresentation::Card}) {
        bool called = false;
        {
            // The inner scope destroys the world with both requests open; called lives outside it
            // so that it can be read afterwards. With cards, the first is up and the second waits.
            World w;
            HouseAds& ads = HouseAds::install(w, p);
            ads.initialize();
            ads.showRewardedVideo([&](bool) { called = true; });
            ads.showInterstitial([&] { called = true; });
        }
        EXPECT_FALSE(called);
    }
}

TEST_F(HouseAdsTest, RequestsBeforeInitializeAreServedWithOneWarning) {
    // Goes round the fixture's install, which would call initialize.
    HouseAds& ads = HouseAds::install(world, AdPresentation::Headless);
    engine::log::Capture log;
    ads.showRewardedVideo(answers.rewarded(world, "early"));
    ads.showRewardedVideo(answers.rewarded(world, "early"));
    frames(1);
    EXPECT_EQ(answers.whats(), (Lines{"early:true", "early:true"}));
    EXPECT_TRUE(log.contains("before initialize", engine::log::Level::Warning));
    const std::string text = log.text();
    // Equal first and last positions mean one occurrence. They would also be equal if the text
    // were missing, which the contains check above rules out.
    EXPECT_EQ(text.find("before initialize"), text.rfind("before initialize")) << "once";
    EXPECT_FALSE(ads.isInitialized());
    ads.initialize();
    EXPECT_TRUE(ads.isInitialized());
}

TEST_F(HouseAdsTest, ConsentIsAStringPreferenceThatOutlivesTheFacade) {
    auto& prefs = world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    HouseAds* ads = &install();
    EXPECT_FALSE(ads->consentRecorded());
    EXPECT_FALSE(ads->consentGranted());
    // The false round keeps the two questions apart: a refusal is recorded but not granted.
    for (bool granted : {true, false}) {
        ads->recordConsent(granted);
        EXPECT_EQ(prefs.getString("adsConsent"), granted ? "true" : "false");
        ads = &install();  // a later run reads what this one stored
        EXPECT_TRUE(ads->consentRecorded());
        EXPECT_EQ(ads->consentGranted(), granted);
    }
}

TEST_F(HouseAdsTest, AStoredConsentThatIsNeitherTrueNorFalseIsNotRecorded) {
    auto& prefs = world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    HouseAds& ads = install();
    struct Case {
        const char* what;
        std::function<void()> store;
    };
    // Reading is strict: letter case counts, and an int under the same key is no answer either.
    const Case cases[] = {{"yes", [&] { prefs.setString("adsConsent", "yes"); }},
                          {"True", [&] { prefs.setString("adsConsent", "True"); }},
                          {"an int", [&] { prefs.setInt("adsConsent", 1); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        // A new capture for each row, so that an earlier row's warning cannot pass for this one's.
        engine::log::Capture log;
        EXPECT_FALSE(ads.consentRecorded());
        EXPECT_FALSE(ads.consentGranted());
        EXPECT_TRUE(log.contains("consent", engine::log::Level::Warning));
    }
    // Replaces the int that the last row left under the key.
    ads.recordConsent(true);
    EXPECT_TRUE(ads.consentRecorded()) << "answering again mends it";
}

TEST_F(HouseAdsTest, WithoutPrefsConsentIsKeptForTheRun) {
    HouseAds& ads = install();
    EXPECT_FALSE(ads.consentRecorded());
    ads.recordConsent(true);
    EXPECT_TRUE(ads.consentRecorded());
    EXPECT_TRUE(ads.consentGranted());
}

TEST_F(HouseAdsTest, TracesRequestsAnswersInitializeAndConsent) {
    world.services().provide(std::make_unique<engine::HeadlessAdAnswers>()).rewarded =
        RewardedAnswer::Fail;
    // Must exist before initialize is called, or that event is missed.
    AdvertTrace trace;
    HouseAds& ads = HouseAds::install(world, AdPresentation::Headless);
    ads.initialize();
    ads.initialize();  // once started, it stays started
    ads.recordConsent(false);
    ads.showRewardedVideo([](bool) {});
    ads.showInterstitial();
    // Requests are traced when made, answers in this step. Ids run on from 1 across both kinds, a
    // failed video reads completed=false, and an interstitial's answer has no completed field.
    frames(1);
    // Fields in the order the trace writes them (by name).
    const std::vector<std::string> expected = {
        R"(action="initialize")",
        R"(action="consent" granted=false)",
        R"(action="request" id=1 kind="rewarded")",
        R"(action="request" id=2 kind="interstitial")",
        R"(action="answer" completed=false id=1 kind="rewarded")",
        R"(action="answer" id=2 kind="interstitial")",
    };
    EXPECT_EQ(trace.take(), expected);
}

// --- Cards, driven by hand as the frame loop drives them ---

TEST_F(HouseAdsTest, ACardAnswersInTheFrameAfterItClosesAndNeverBefore) {
    HouseAds& ads = install(AdPresentation::Card);
    ads.showInterstitial(answers.closed(world, "poster"));
    ASSERT_TRUE(ads.isShowing()) << "covers the game at once";
    ASSERT_NE(ads.shownCard(), nullptr);
    EXPECT_EQ(ads.shownCard()->kind(), engine::AdKind::Interstitial);
    frames(2);  // a world stepped under a card (not by the frame loop) answers nothing
    // 2.5 s is past the moment the close button shows; much earlier, backShown would leave an
    // interstitial up.
    ads.advanceShown(2.5f);
    ads.backShown();
    EXPECT_FALSE(ads.isShowing());
    EXPECT_TRUE(answers.entries.empty()) << "not inside the frame loop's input";
    frames(1);
    EXPECT_EQ(answers.whats(), Lines{"poster:closed"});
    frames(3);
    EXPECT_EQ(answers.entries.size(), 1u);
}

TEST_F(HouseAdsTest, CardsAskedForWhileOneIsUpFollowWithAFrameBetween) {
    HouseAds& ads = install(AdPresentation::Card);
    ads.showRewardedVideo(answers.rewarded(world, "first"));
    ads.showRewardedVideo(answers.rewarded(world, "second"));
    // Counts the card on show as well as the one waiting.
    EXPECT_EQ(ads.pendingCount(), 2u);
    ads.advanceShown(AdCard::kVideoSeconds);  // watched to the end
    EXPECT_FALSE(ads.isShowing()) << "the game gets a frame with the first answer";
    // This one step gives the first answer and also puts up the second card.
    frames(1);
    EXPECT_EQ(answers.whats(), Lines{"first:true"});
    ASSERT_TRUE(ads.isShowing()) << "then the second one comes up";
    ads.advanceShown(1.0f);
    ads.backShown();
    frames(1);
    EXPECT_EQ(answers.whats(), (Lines{"first:true", "second:false"}));
    EXPECT_FALSE(ads.isShowing());
}

TEST_F(HouseAdsTest, ACardCallbackMayAskForTheNextCard) {
    HouseAds& ads = install(AdPresentation::Card);
    // Runs inside the step that answers the interstitial, and the card it asks for must be up when
    // that step ends.
    ads.showInterstitial([&] { ads.showRewardedVideo(answers.rewarded(world, "next")); });
    ads.advanceShown(3.0f);
    ads.backShown();
    frames(1);
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.shownCard()->kind(), engine::AdKind::Rewarded);
}

TEST_F(HouseAdsTest, ACardDrawsOnlyWhileItIsUp) {
    HouseAds& ads = install(AdPresentation::Card);
    engine::Overlay overlay;
    // The overlay is used again below, so it must still be empty here for the second check to show
    // that the card filled it.
    ads.drawShown({640, 360}, overlay);
    EXPECT_TRUE(overlay.empty());
    ads.showRewardedVideo([](bool) {});
    ads.drawShown({640, 360}, overlay);
    EXPECT_FALSE(overlay.empty());
}

}  // namespace
