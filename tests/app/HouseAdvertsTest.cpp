// The game's house adverts: read from the asset folder, shown in turn, and plain when the file is
// missing or damaged.

#include "app/HouseAdverts.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <utility>

#include "app/Product.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefs.h"
#include "tests/support/TempDir.h"
#include "tests/support/Words.h"

namespace {

// Checks the shipped asset itself, so the strings below must change together with the words in
// that file.
TEST(HouseAdverts, TheShippedFileGivesThreePostersAndTheVideosTitle) {
    const app::HouseAdverts ads = app::readHouseAdverts(std::string(BR_TEST_ASSET_DIR) + "/" +
                                                        std::string(app::kHouseAdvertsFile));
    // Stops the test on a wrong count, since the indexing of posters 0 and 2 below would otherwise
    // run past the end.
    ASSERT_EQ(ads.posters.size(), 3u);
    EXPECT_EQ(ads.posters[0].title, "Drone Derby");
    EXPECT_FALSE(ads.posters[2].tagline.empty());
    EXPECT_EQ(ads.words.videoTitle, "Bottle Range: Sniper Season");
    EXPECT_EQ(ads.words.button, "PLAY FREE");
    // The countdown wording is a pattern that countdownText fills with the seconds left, here 3.
    EXPECT_EQ(engine::countdownText(ads.words.countdown, 3), "Reward in 3 s");
}

TEST(HouseAdverts, AMissingOrDamagedFileLeavesTheCardsPlainAndSaysSo) {
    const test_support::TempDir dir;
    // A default-constructed poster supplies the fallback panel colour, so the test does not repeat
    // its value.
    const engine::AdPoster plain;
    const struct {
        const char* what;
        const char* text;  // null: no file
        // Posters expected after the read: 0 when the file cannot be read as a whole, 1 when only
        // a field is bad, because the poster survives without its colour.
        std::size_t posters;
        const char* warning;
    } cases[] = {
        {"missing", nullptr, 0, "cannot read the house adverts"},
        {"not JSON", "{\"posters\": [", 0, "cannot read the house adverts"},
        {"a bad colour", R"({"posters": [{"title": "T", "panel": "teal"}]})", 1,
         "a poster's panel is not a colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null text writes nothing and uses a path to a file this test does not create.
        const std::string path = c.text ? dir.write("house.json", c.text) : dir.file("none.json");
        // Made afresh for each case and before the read. The first two cases expect the same
        // warning, so a shared capture would let the first one's message satisfy the second.
        engine::log::Capture capture;
        const app::HouseAdverts ads = app::readHouseAdverts(path);
        EXPECT_EQ(ads.posters.size(), c.posters);
        EXPECT_TRUE(capture.contains(c.warning, engine::log::Level::Warning));
        if (!ads.posters.empty()) {
            EXPECT_EQ(ads.posters[0].panel, plain.panel);
        }
    }
}

// Three interstitials over two posters show the wrap-around: A, then B, then A again, gathered as
// "ABA".
TEST(HouseAdverts, InterstitialsShowThePostersInTurn) {
    engine::World world;
    engine::HouseAds& house = engine::HouseAds::install(world, engine::AdPresentation::Card);
    app::HouseAdverts adverts;
    adverts.posters = {{"A", "", {}, {}, {}}, {"B", "", {}, {}, {}}};
    adverts.words.videoTitle = "Video";
    app::useHouseAdverts(world, std::move(adverts));
    std::string shown;
    for (int i = 0; i < 3; ++i) {
        house.showInterstitial();
        world.step(1.0f / 60.0f);
        ASSERT_NE(house.shownCard(), nullptr);
        shown += house.shownCard()->poster().title;
        // This first back press comes before the close delay has passed. The second, after
        // advancing by kCloseDelay, is the one meant to close the card, and the step that follows
        // lets the next round start without it.
        house.backShown();  // closes once its close button shows
        house.advanceShown(engine::AdCard::kCloseDelay);
        house.backShown();
        world.step(1.0f / 60.0f);
    }
    EXPECT_EQ(shown, "ABA");
}

// A card opens in the language in effect; the game's names stay as they are.
TEST(HouseAdverts, ACardSpeaksThePlayersLanguage) {
    engine::World world;
    world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    // The locale is set up before any card opens, because the card takes its words from the
    // language in effect at that moment.
    test_support::installGameWords(world, "fr_FR.UTF-8");
    engine::HouseAds& house = engine::HouseAds::install(world, engine::AdPresentation::Card);
    app::useHouseAdverts(world, app::readHouseAdverts(std::string(BR_TEST_ASSET_DIR) + "/" +
                                                      std::string(app::kHouseAdvertsFile)));
    house.showInterstitial();
    world.step(1.0f / 60.0f);
    const engine::AdCard* card = house.shownCard();
    ASSERT_NE(card, nullptr);
    // The title matches the one in the shipped file, while the tagline, button and countdown come
    // out in French.
    EXPECT_EQ(card->poster().title, "Drone Derby");
    EXPECT_EQ(card->poster().tagline,
              "Foncez dans le canyon, évitez les bouteilles, gagnez la coupe.");
    EXPECT_EQ(card->words().button, "JOUER GRATUIT");
    // The same 3 seconds that read "Reward in 3 s" in the first test, now put into the translated
    // pattern.
    EXPECT_EQ(engine::countdownText(card->words().countdown, 3), "Récompense dans 3 s");
}

}  // namespace
