// The configuration documents end to end against a real server on the loopback interface: what
// each document stores, every point where a read stops, the local copies, the category document
// that follows only a whole game document, and the pictures it starts.

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MemoryPictures.h"
#include "engine/core/World.h"
#include "engine/net/Net.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/ui/Image.h"
#include "game/remote/ConfigReading.h"
#include "game/remote/ORVENConfigs.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/rewards/FakeAds.h"
#include "tests/support/TempDir.h"

namespace {

using game::ORVENConfigs;

// A game document whose pieces a case can replace.
std::string gameDocument(
    const std::string& pagetype = "0_0_1_1_0_0", const std::string& rate = "3 7",
    const std::string& share = "4 8",
    const std::string& version = "<GameVersion armv7=\"1.0\" armv64=\"1.1\"/>") {
    return "<Tallowfinch>" + version +
           "<ShowAds showMenuAd=\"1\" AdsActive=\"1\" AdsFrequencyInLevels=\"3\"/>"
           "<AdsInPages pagetype=\"" +
           pagetype + "\"/><RateUs RateLevelNum=\"" + rate + "\"/><ShareUs ShareLevelNum=\"" +
           share + "\"/></Tallowfinch>";
}

const std::string kCategoryDocument =
    "<GameCategory>"
    "<commongame MenuAdImageurl=\"pics/menu.png\" MenuAdImgLink=\"https://example.org/m\"/>"
    "<ExitAd1 ExitAdImageLink1=\"https://example.org/1\" ExitAdImageUrl1=\"pics/text.png\" "
    "noOfDownloads=\"10M+\"/>"
    "<ExitAd2 ExitAdImageUrl2=\"pics/huge.png\" ExitAdImageLink2=\"https://example.org/2\" "
    "noOfDownloads=\"5M+\"/>"
    "<ExitAd3 ExitAdImageUrl3=\"file:///etc/passwd\" ExitAdImageLink3=\"https://example.org/3\" "
    "noOfDownloads=\"1M+\"/>"
    "</GameCategory>";

// The start of a PNG file: its signature and a header chunk giving its size.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b += static_cast<char>((v >> shift) & 0xffu);
    b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return b;
}

struct ConfigDocuments : testing::Test {
    std::mutex mutex;
    std::map<std::string, std::string> bodies;  // path -> body; others are 404
    std::vector<std::string> requested;
    // After what its handler touches, so it stops (it is destroyed) before they are.
    net_test::LoopbackServer server;
    test_support::TempDir data;

    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    rewards_test::FakeAds& ads = static_cast<rewards_test::FakeAds&>(
        world.services().provide<engine::Ads>(std::make_unique<rewards_test::FakeAds>()));
    engine::Net& net = engine::Net::install(world, engine::NetMode::Network);
    ORVENConfigs* configs = nullptr;
    engine::Image* menuAdImage = nullptr;
    engine::Image* exitImages[3] = {};

    void SetUp() override {
        server.routes().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            requested.push_back(req.path);
            const auto it = bodies.find(req.path);
            if (it == bodies.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        server.start();
        serve("/bottlerange.xml", gameDocument());
        serve("/commonmenuadxml/train.xml", kCategoryDocument);
        serve("/pics/menu.png", pngHeader(64, 32));
        serve("/pics/text.png", "this is a text file, not a picture");
        serve("/pics/huge.png", pngHeader(60000, 60000));
        ORVENConfigs::configServer = server.url("/");
        ORVENConfigs::dataFolder = data.path();
        ORVENConfigs::installedVersion = "1.1";
    }
    // Before the members its handler reads go: a request may still be on its way.
    void TearDown() override { server.stop(); }
    void serve(const std::string& path, const std::string& body) {
        std::lock_guard lock(mutex);
        bodies[path] = body;
    }
    bool wasRequested(const std::string& path) {
        std::lock_guard lock(mutex);
        return std::find(requested.begin(), requested.end(), path) != requested.end();
    }
    // The configuration component as the first screen has it, for the train games.
    ORVENConfigs& create() {
        engine::GameObject& object = world.createObject("ORVENConfigs");
        object.setActive(false);  // fields first, as a scene file sets them
        configs = &object.addComponent<ORVENConfigs>();
        configs->game_category = ORVENConfigs::GameCategory::TrainGame;
        menuAdImage = &world.createObject("MenuAdImage").addComponent<engine::Image>();
        menuAdImage->sprite = "ui/authored.png";
        configs->MenuAdImage = menuAdImage;
        engine::Handle<engine::Image>* targets[] = {&configs->ExitAdImg1, &configs->ExitAdImg2,
                                                    &configs->ExitAdImg3};
        for (int i = 0; i < 3; ++i) {
            exitImages[i] = &world.createObject("Exit").addComponent<engine::Image>();
            exitImages[i]->sprite = "ui/authored.png";
            *targets[i] = exitImages[i];
        }
        object.setActive(true);
        return *configs;
    }
    // Frames on a real clock until the downloads are over (at most 5 s).
    void settle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int quiet = 0; quiet < 30 && std::chrono::steady_clock::now() < until;) {
            world.step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            quiet = net.inFlight() == 0 ? quiet + 1 : 0;
        }
    }
};

TEST_F(ConfigDocuments, AGoodStartReadsBothDocumentsKeepsTheirCopiesAndShowsTheRightPictures) {
    ORVENConfigs& c = create();
    EXPECT_EQ(c.MenuAdUrl, server.url("/commonmenuadxml/train.xml"));  // not "TrainGame"
    settle();
    EXPECT_EQ(c.armv7Num, "1.0");
    EXPECT_EQ(c.armv64Num, "1.1");
    EXPECT_EQ(c.showMenuAd, 1);
    EXPECT_EQ(c.showAds, 1);
    EXPECT_EQ(c.adsFrequencyInLvls, 3);
    EXPECT_EQ(c.adsInPageType, (std::vector<float>{0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(c.RateData, (std::vector<float>{3, 7}));
    EXPECT_EQ(c.ShareData, (std::vector<float>{4, 8}));
    EXPECT_EQ(c.MenuAdImageLink, "https://example.org/m");
    EXPECT_EQ(c.ExitAdImgLink3, "https://example.org/3");
    EXPECT_EQ(c.noOfDownloads1, "10M+");  // exactly as written
    EXPECT_EQ(c.noOfDownloads3, "1M+");
    EXPECT_EQ(data.read("Brackenmoor.xml"), gameDocument());
    EXPECT_EQ(data.read("adsetup.xml"), kCategoryDocument);

    // A real picture is shown; a renamed text file, a picture claiming 60000 x 60000 pixels and
    // a file address spelt out by the document leave the authored picture.
    EXPECT_TRUE(engine::MemoryPictures::isMemoryName(menuAdImage->sprite));
    for (engine::Image* left : exitImages)
        EXPECT_EQ(left->sprite, "ui/authored.png");
    EXPECT_FALSE(wasRequested("/etc/passwd"));
}

TEST_F(ConfigDocuments, TheAgreementPageShowsUntilAcceptedAndTheNextSceneAfterwards) {
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted);
        if (accepted) prefs.setString(ORVENConfigs::useragreement, "true");
        engine::GameObject& agreement = world.createObject("UserAgreementPage");
        engine::GameObject& loading = world.createObject("loadingPage");
        agreement.setActive(false);
        ORVENConfigs& c = create();
        c.UserAgreementPage = &agreement;
        c.loadingPage = &loading;
        c.loadingTime = 5;
        for (int frame = 0; frame < 70; ++frame)  // a little over a second
            world.step(1.0f / 60.0f);
        EXPECT_EQ(agreement.activeSelf(), !accepted);
        EXPECT_EQ(loading.activeSelf(), accepted);
        EXPECT_EQ(c.isInvoking("LoadNextScene"), accepted);
        EXPECT_TRUE(ads.initialized);
        world.destroy(c.gameObject());
    }
}

TEST_F(ConfigDocuments, AFailedDownloadWritesNothingAndFetchesNoCategory) {
    data.write("Brackenmoor.xml", "last run's copy");
    {
        std::lock_guard lock(mutex);
        bodies.erase("/bottlerange.xml");  // a 404
    }
    ORVENConfigs& c = create();
    settle();
    EXPECT_EQ(data.read("Brackenmoor.xml"), "last run's copy");
    EXPECT_FALSE(wasRequested("/commonmenuadxml/train.xml"));
    EXPECT_EQ(c.showAds, 0);
}

TEST_F(ConfigDocuments, AReadThatStopsKeepsWhatItStoredAndGoesNoFurther) {
    struct Case {
        std::string document;
        std::vector<float> pages, rate;
        std::string armv7;
    };
    const std::string noVersion = "";
    const Case cases[] = {
        // Five pages: stored, then too short; the rate list keeps its earlier value.
        {gameDocument("1_1_1_1_1"), {1, 1, 1, 1, 1}, {9}, "1.0"},
        {gameDocument("0_0_1_1_0_0", "3  7"), {0, 0, 1, 1, 0, 0}, {9}, "1.0"},  // empty piece
        {gameDocument("0_0_1_1_0_0", "5"), {0, 0, 1, 1, 0, 0}, {5}, "1.0"},     // stored, short
        {gameDocument("1_1_1_1_1_1", "3 7", "4 8", noVersion), {}, {9}, ""},    // nothing at all
        {"<Other>" + gameDocument() + "</Other>", {}, {9}, ""},                 // another root
        {"<Tallowfinch><GameVersion armv7=", {}, {9}, ""},                      // not XML
    };
    ORVENConfigs& c = create();
    settle();  // the good document of the fixture
    for (const Case& k : cases) {
        SCOPED_TRACE(k.document);
        c.adsInPageType.clear();
        c.armv7Num.clear();
        c.RateData = {9};
        c.ShareData.clear();
        serve("/bottlerange.xml", k.document);
        {
            std::lock_guard lock(mutex);
            requested.clear();
        }
        c.StartXMLDownloading();
        settle();
        EXPECT_EQ(c.adsInPageType, k.pages);
        EXPECT_EQ(c.RateData, k.rate);
        EXPECT_EQ(c.armv7Num, k.armv7);
        EXPECT_TRUE(c.ShareData.empty());
        EXPECT_FALSE(wasRequested("/commonmenuadxml/train.xml"));
        // The copy is the text as downloaded, readable or not.
        EXPECT_EQ(data.read("Brackenmoor.xml"), k.document);
    }
}

TEST_F(ConfigDocuments, TheUpdatePopupShowsOnlyWhenTheVersionMatchesNeither) {
    engine::GameObject& popup = world.createObject("updateGamePopup");
    for (const char* installed : {"1.1", "1.0", "0.9", "1.0.0"}) {
        SCOPED_TRACE(installed);
        popup.setActive(false);
        ORVENConfigs::installedVersion = installed;
        ORVENConfigs& c = create();
        c.updateGamePopup = &popup;
        settle();
        const bool current = std::string(installed) == "1.1" || std::string(installed) == "1.0";
        EXPECT_EQ(popup.activeSelf(), !current);
        world.destroy(c.gameObject());
        world.step(1.0f / 60.0f);
    }
}

TEST(ConfigReading, IntegersAndNumberLists) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case integers[] = {
        {"12", true, 12},  {"-1", true, -1},          {"+3", true, 3},
        {"", false, 0},    {" 1", false, 0},          {"1.0", false, 0},
        {"0x1", false, 0}, {"99999999999", false, 0}, {"-2147483648", true, INT32_MIN},
        {"-", false, 0}};
    for (const Case& c : integers) {
        int out = 77;
        EXPECT_EQ(game::config::parseInteger(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.value : 77) << c.text;
    }
    struct ListCase {
        const char* text;
        char separator;
        std::vector<float> list;  // empty: refused
    };
    const ListCase lists[] = {
        {"1_1_1_1_1_1", '_', {1, 1, 1, 1, 1, 1}},
        {"1_0_1_0_1_0_1_1", '_', {1, 0, 1, 0, 1, 0, 1, 1}},
        {"3 7", ' ', {3, 7}},
        {"5", ' ', {5}},
        {"-2.5 .5", ' ', {-2.5f, 0.5f}},
        {"3  7", ' ', {}},
        {" 3", ' ', {}},
        {"3_", '_', {}},
        {"", ' ', {}},
        {"inf", ' ', {}},
        {"1e3", ' ', {}},
        {"1_x", '_', {}},
    };
    for (const ListCase& c : lists) {
        std::vector<float> out = {42};
        const bool ok = game::config::parseNumberList(c.text, c.separator, out);
        EXPECT_EQ(ok, !c.list.empty()) << c.text;
        EXPECT_EQ(out, ok ? c.list : std::vector<float>{42}) << c.text;
    }
}

// The shipped documents damaged as a broken download would be (bytes flipped, the text cut off
// anywhere), from a fixed seed: every read ends where the rules say, none crashes, and a read
// that reaches its end stored lists of the lengths it checked.
TEST(ConfigReading, DamagedShippedDocumentsAreReadAsFarAsTheyGo) {
    engine::World world;
    auto& configs = world.createObject("ORVENConfigs").addComponent<ORVENConfigs>();
    std::mt19937 random(18);
    for (const char* file : {"/remote/bottlerange.xml", "/remote/commonmenuadxml/action.xml"}) {
        std::ifstream in(std::string(BR_TEST_ASSET_DIR) + file, std::ios::binary);
        const std::string shipped{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
        ASSERT_FALSE(shipped.empty()) << file;
        for (int round = 0; round < 300; ++round) {
            std::string damaged = shipped;
            if (round % 3 == 0) {
                damaged.resize(random() % damaged.size());
            } else {
                for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                    damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
            }
            SCOPED_TRACE(file + std::string(" round ") + std::to_string(round));
            if (configs.GetXMlData(damaged)) {
                EXPECT_GE(configs.adsInPageType.size(), 6u);
                EXPECT_GE(configs.RateData.size(), 2u);
            }
            configs.GetMenuAdAndExitAdsXmlData(damaged);
        }
    }
}

}  // namespace
