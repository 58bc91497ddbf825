// The promotion: what the game document's copy fills in, the panel's pages and dots, the menu
// icon and the level-end advert, and the addresses they open.

#include "game/remote/ORVENMoreGames.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/Net.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "tests/support/TempDir.h"

namespace {

using game::ORVENConfigs;
using game::ORVENMoreGames;

// The sprite the images begin with. Tests compare against it to see that a picture was left
// untouched when its download failed.
constexpr const char* kPlaceholder = "ui/promo_placeholder.png";

// Attributes only, without the element around them, so that a test can swap in a different set,
// for example one whose showlcad is not a number.
constexpr const char* kLcAd =
    R"(lcadurl="pictures/menuad.png" lcadlink="https://example.org/lc" showlcad="1")";

// A game document with every promotion element; `lcAd` and `game3` replace those elements.
std::string document(const std::string& lcAd = kLcAd,
                     const std::string& game3 = "<MoreGames3 " + std::string(R"(
                         MoreGamesImageUrl3="pictures/game3.png"
                         MoreGamesImageLink3="https://example.org/game3"
                         GameTitleName3="Train Yard" GameTagLine3="Switch the points"
                         GameDescription3="Route the trains."/>)")) {
    std::string games;
    // Game 3 is left out of the loop because it comes from the parameter. It is put in after game
    // 2, which keeps the games in the order 1, 2, 3, 4, and passing an empty string drops it while
    // game 4 still follows.
    for (int n : {1, 2, 4}) {
        const std::string d = std::to_string(n);
        games += "<MoreGames" + d + " MoreGamesImageUrl" + d + "=\"pictures/game" + d +
                 ".png\" MoreGamesImageLink" + d + "=\"https://example.org/game" + d +
                 "\" GameTitleName" + d + "=\"Game " + d + "\" GameTagLine" + d + "=\"Tag " + d +
                 "\" GameDescription" + d + "=\"About " + d + "\"/>\n";
        if (n == 2) games += game3 + "\n";
    }
    return "<Tallowfinch><LCAd " + lcAd + "/>\n" + games +
           R"(<SmallMG_Icons Icon1="pictures/game1.png" Icon2="pictures/game2.png" )"
           R"(Icon3="pictures/game3.png" Icon4="pictures/game4.png"/></Tallowfinch>)";
}

// Builds by hand the object tree a scene would supply: four icons, four dots, four titles, and a
// panel holding a strip of four pages, plus the level-end advert. Everything is wired before the
// first frame, so the component finds its fields filled when it starts. Most tests then set
// showLcAd or feed a document straight to readPromotion instead of waiting for the timed read.
struct Promotion : testing::Test {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::SystemShell& shell =
        engine::SystemShell::install(world, engine::ShellBackend::Recording);
    engine::Net& net = engine::Net::install(world, engine::NetMode::LocalOnly);
    engine::Tweens& tweens = engine::Tweens::install(world);
    ORVENConfigs& configs = world.createObject("Configs").addComponent<ORVENConfigs>();
    engine::GameObject& root = world.createObject("ORVENMoreGames");
    ORVENMoreGames& mg = root.addComponent<ORVENMoreGames>();
    bool online = true;
    std::vector<engine::GameObject*> icons;
    std::vector<engine::Image*> dots;
    std::array<engine::Text*, 4> titles{};
    engine::GameObject* panel = nullptr;
    engine::GameObject* strip = nullptr;
    std::vector<engine::GameObject*> pages;
    engine::GameObject* lcAd = nullptr;

    Promotion() {
        // The probe reads the member each time it is asked, so a test goes offline just by setting
        // online to false.
        net.setReachabilityProbe([this] { return online; });
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& icon = world.createObject("MGIcon", &root);
            icon.addComponent<engine::Image>().sprite = kPlaceholder;
            icon.setActive(false);
            icons.push_back(&icon);
            mg.moreGamesIcon.emplace_back(&icon);
            dots.push_back(&world.createObject("Dot", &root).addComponent<engine::Image>());
            mg.dotObj.emplace_back(dots.back());
            titles[static_cast<std::size_t>(i)] =
                &world.createObject("Title", &root).addComponent<engine::Text>();
            titles[static_cast<std::size_t>(i)]->text = "authored";
        }
        mg.gameName1Text = titles[0];
        mg.gameName2Text = titles[1];
        mg.gameName3Text = titles[2];
        mg.gameName4Text = titles[3];
        panel = &world.createObject("moreGamesObj", &root);
        panel->setActive(false);
        mg.moreGamesObj = panel;
        // The pages hang under the strip and the strip under the panel, so moving the strip slides
        // all the pages together and hiding the panel hides them all. The checks use each object's
        // own active flag, which does not depend on its parents.
        strip = &world.createObject("allMoreGames", panel);
        mg.allMoreGames = strip;
        for (int i = 0; i < 4; ++i)
            pages.push_back(&world.createObject("Page", strip));
        // The strip's x position for each page, 2600 units apart: page index 2 is on show when the
        // strip stands at -5200.
        mg.val = {0, -2600, -5200, -7800};
        lcAd = &world.createObject("lcAdObj", &root);
        lcAd->setActive(false);
        mg.lcAdObj = lcAd;
        mg.dotWhiteClr = {1, 1, 1, 1};
        mg.dotBlackClr = {0, 0, 0, 1};
    }
    void advance(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            world.step(1.0f / 60.0f);
    }
    int iconsShown() const {
        int n = 0;
        for (const engine::GameObject* icon : icons)
            n += icon->activeSelf() ? 1 : 0;
        return n;
    }
    // The pages active, as "1010".
    std::string pagesShown() const {
        std::string shown;
        for (const engine::GameObject* p : pages)
            shown += p->activeSelf() ? '1' : '0';
        return shown;
    }
    // The two dot colours differ in the red channel, 1 against 0, so red alone tells them apart.
    // Gives the first white dot, or -1 when there is none.
    int whiteDot() const {
        for (std::size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->color.r == 1.0f) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(Promotion, TheReadStopsAtTheFirstFaultAndSetsThePagesOnlyWhenItHeldWhole) {
    // Values are stored as they are read, but labels are written only after a complete read.
    // Without game 3 the link, the switch and "Game 2" are already stored while the label stays as
    // authored. With showlcad="yes" the link has been stored, but the read ends before any game.
    // Text that is not XML, or has another root, stores nothing.
    const struct {
        const char* what;
        std::string text;
        bool whole;
        int showLcAd;
        const char* lcAdLink;
        const char* title2;  // as stored
        const char* label2;  // as shown
    } cases[] = {
        {"whole", document(), true, 1, "https://example.org/lc", "Game 2", "Game 2"},
        {"game 3 missing", document(kLcAd, ""), false, 1, "https://example.org/lc", "Game 2",
         "authored"},
        {"showlcad not an integer",
         document(R"(lcadurl="a.png" lcadlink="https://example.org/lc" showlcad="yes")"), false, 0,
         "https://example.org/lc", "", "authored"},
        {"not XML", "<Tallowfinch><LCAd", false, 0, "", "", "authored"},
        {"another root", "<GameCategory/>", false, 0, "", "", "authored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new component for each case, because values stored by an earlier case would hide a
        // read that stopped too soon. The label is shared between the cases, so its text is put
        // back as well.
        ORVENMoreGames& fresh = world.createObject("Fresh").addComponent<ORVENMoreGames>();
        fresh.gameName2Text = titles[1];
        titles[1]->text = "authored";
        EXPECT_EQ(fresh.readPromotion(c.text), c.whole);
        EXPECT_EQ(fresh.showLcAd, c.showLcAd);
        EXPECT_EQ(fresh.LcAdLink, c.lcAdLink);
        EXPECT_EQ(fresh.GameTitleName2, c.title2);
        EXPECT_EQ(titles[1]->text, c.label2);
    }
}

TEST_F(Promotion, ServerTextsAreShownAsPlainSingleLines) {
    std::string text = document();
    const std::string title = "GameTitleName1=\"Game 1\"";
    // The three escaped bytes are the UTF-8 form of the right-to-left override. A hex escape runs
    // on for as long as hex digits follow, so the character after it matters: here the ampersand
    // ends it. If the title is not found, replace throws, so a changed document cannot slip
    // through unnoticed.
    text.replace(text.find(title), title.size(),
                 "GameTitleName1=\"City Drones\xE2\x80\xAE&lt;b&gt;\"");
    ASSERT_TRUE(mg.readPromotion(text));
    EXPECT_EQ(mg.GameTitleName1, "City Drones\xE2\x80\xAE<b>");  // kept as the document says
    EXPECT_EQ(titles[0]->text, "City Drones<b>");  // no direction override, no markup read
}

TEST_F(Promotion, AllNinePicturesAreFetchedAndAFailedOneKeepsThePlaceholder) {
    // The folder does not exist, so every relative picture address fails locally and no server is
    // needed.
    configs.serverBaseAddress = "file:///nonexistent/";
    engine::GameObject& page = world.createObject("MoreGamesImg1", &root);
    auto& picture = page.addComponent<engine::Image>();
    picture.sprite = kPlaceholder;
    mg.MoreGamesImg1 = &picture;
    ASSERT_TRUE(mg.readPromotion(document()));
    // Counted before any frame runs, so the read itself has to start the downloads. Only the first
    // page picture is bound to an image here, yet all nine are expected.
    EXPECT_EQ(mg.picturesInFlight(), 9u);  // the advert, four pages and four icons
    advance(0.5f);
    EXPECT_EQ(mg.picturesInFlight(), 0u);
    EXPECT_EQ(picture.sprite, kPlaceholder);
    EXPECT_EQ(icons[0]->getComponent<engine::Image>()->sprite, kPlaceholder);
}

TEST_F(Promotion, ShowLcAdZeroShowsNeitherTheIconNorTheAdvert) {
    // Zero is a valid integer, so the read is whole and returns true. The switch governs the icon
    // and the advert only, and since the probe reports a connection, being offline is not what
    // hides them.
    ASSERT_TRUE(mg.readPromotion(
        document(R"(lcadurl="a.png" lcadlink="https://example.org/lc" showlcad="0")")));
    EXPECT_EQ(titles[0]->text, "Game 1");  // the pages are filled all the same
    mg.EnableRandomMGIcon();
    mg.ShowLCAd();
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_FALSE(lcAd->activeSelf());
}

TEST_F(Promotion, ThePanelOpensOnTheIconsGameAndItsButtonsWrapAround) {
    mg.showLcAd = 1;
    mg.EnableRandomMGIcon();
    ASSERT_EQ(iconsShown(), 1);
    // Icons number their games from 1 while index counts from 0, so game 3 opens page 2.
    mg.MGIconClicked(3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_EQ(mg.index, 2);
    EXPECT_EQ(whiteDot(), 2);
    EXPECT_EQ(pagesShown(), "1111");  // all of them slide past
    // Enough time for the slide to finish and for the pages that are no longer on show to be
    // switched off.
    advance(0.65f);
    EXPECT_FLOAT_EQ(strip->transform().localPosition().x, -5200.0f);
    EXPECT_EQ(pagesShown(), "0010");  // then only the one on show stays

    // From page 2 the presses lead to 3, then past the end to 0, then back past the start to 3,
    // and finally to 2.
    const struct {
        void (*button)(ORVENMoreGames&);
        int page;
    } presses[] = {
        {[](ORVENMoreGames& m) { m.NextBtnClicked(); }, 3},
        {[](ORVENMoreGames& m) { m.NextBtnClicked(); }, 0},
        {[](ORVENMoreGames& m) { m.PrevBtnClicked(); }, 3},
        {[](ORVENMoreGames& m) { m.PrevBtnClicked(); }, 2},
    };
    // No frame runs between the presses, so each one interrupts the slide before it. The index and
    // the dot have to follow at once, without waiting for the strip to arrive.
    for (const auto& p : presses) {
        p.button(mg);
        EXPECT_EQ(mg.index, p.page);
        EXPECT_EQ(whiteDot(), p.page);
    }
    advance(0.65f);
    EXPECT_FLOAT_EQ(strip->transform().localPosition().x, -5200.0f);
    EXPECT_EQ(pagesShown(), "0010");  // slides cut short by the next press leave no page behind

    mg.MGIconClicked(7);  // an icon authored with a game that is not there changes nothing
    EXPECT_EQ(mg.index, 2);

    // Opening the panel had hidden the icon, so closing it has to pick one again or the menu would
    // be left without a promotion.
    mg.CloseBtn();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(iconsShown(), 1);  // online: a new one is picked
    online = false;
    mg.CloseBtn();
    EXPECT_EQ(iconsShown(), 1);  // offline the icons stay as they are
}

TEST_F(Promotion, TheLocalCopyIsReadOnceASecondAndAHalfAfterStart) {
    test_support::TempDir data;
    // The folder is a static setting, so it must be pointed at this test's directory, and the copy
    // written there, before the component's timed read comes round.
    ORVENConfigs::dataFolder = data.path();
    data.write(std::string(ORVENConfigs::kGameDocumentCopy), document());
    // The checks at about 1.4 and 1.6 seconds bracket the single read at one and a half.
    advance(1.4f);
    EXPECT_EQ(titles[0]->text, "authored");
    advance(0.2f);
    EXPECT_EQ(titles[0]->text, "Game 1");

    // A copy this run writes later is shown from the next start only.
    std::string later = document();
    // The 8 is the length of "Game 1" with its two quotes. The first match is the title of game 1,
    // so only that label could change.
    later.replace(later.find("\"Game 1\""), 8, "\"Newer\"");
    data.write(std::string(ORVENConfigs::kGameDocumentCopy), later);
    advance(3.0f);
    EXPECT_EQ(titles[0]->text, "Game 1");
}

TEST_F(Promotion, WithoutACopyNothingIsPromoted) {
    test_support::TempDir data;
    ORVENConfigs::dataFolder = data.path();
    // Runs past the moment of the read, so the defaults seen below are what an absent copy leaves
    // behind and not merely a read still to come.
    advance(2.0f);
    mg.EnableRandomMGIcon();
    EXPECT_EQ(mg.showLcAd, 0);
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_EQ(titles[0]->text, "authored");
}

TEST_F(Promotion, TheLevelEndAdvertTakesTheScreensSlotOrElseItsAuthoredPlace) {
    mg.showLcAd = 1;
    auto& rect = lcAd->addComponent<engine::RectTransform>();
    // The authored place has to be set before the first ShowLCAd, as it is what the advert must
    // return to at the end. It uses the top left anchor, unlike the slot below, so a mix-up
    // between the two would show.
    rect.anchorMin = rect.anchorMax = {0.0f, 1.0f};
    lcAd->transform().setLocalPosition({230.0f, -170.0f, 0.0f});

    // The slot is known by its object name alone; nothing passes it to the component. Its anchors
    // matter as much as its position, since the same offset from another corner would land
    // elsewhere on the screen.
    engine::GameObject& slot = world.createObject(std::string(ORVENMoreGames::kLcAdSlot));
    auto& at = slot.addComponent<engine::RectTransform>();
    at.anchorMin = at.anchorMax = {0.0f, 0.0f};
    slot.transform().setLocalPosition({195.0f, 150.0f, 0.0f});
    mg.ShowLCAd();
    EXPECT_TRUE(lcAd->activeSelf());
    EXPECT_EQ(rect.anchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(lcAd->transform().localPosition(), glm::vec3(195.0f, 150.0f, 0.0f));

    // The next screen has no slot: back to where it was authored.
    mg.DisableLCAd();
    // A frame follows the destroy so that the slot is really gone before ShowLCAd looks for one
    // again.
    world.destroy(slot);
    world.step(1.0f / 60.0f);
    mg.ShowLCAd();
    EXPECT_EQ(rect.anchorMin, glm::vec2(0.0f, 1.0f));
    EXPECT_EQ(lcAd->transform().localPosition(), glm::vec3(230.0f, -170.0f, 0.0f));
}

TEST_F(Promotion, PagesAndTheAdvertOpenTheirAddresses) {
    ASSERT_TRUE(mg.readPromotion(document()));
    const struct {
        void (*tap)(ORVENMoreGames&);
        const char* opened;
    } cases[] = {
        {[](ORVENMoreGames& m) { m.Mg1Clicked(); }, "https://example.org/game1"},
        {[](ORVENMoreGames& m) { m.Mg2Clicked(); }, "https://example.org/game2"},
        {[](ORVENMoreGames& m) { m.Mg3Clicked(); }, "https://example.org/game3"},
        {[](ORVENMoreGames& m) { m.Mg4Clicked(); }, "https://example.org/game4"},
        {[](ORVENMoreGames& m) { m.LcAdClicked(); }, "https://example.org/lc"},
    };
    for (const auto& c : cases) {
        c.tap(mg);
        EXPECT_EQ(shell.lastOpened(), c.opened);
    }
    // The link is overwritten directly, in place of what the document gave. The refusal shows as
    // no change: the last address opened is still the advert's, from the final row of the table.
    mg.MoreGamesImgLink1 = "file:///etc/passwd";  // a document cannot open a local file
    mg.Mg1Clicked();
    EXPECT_EQ(shell.lastOpened(), "https://example.org/lc");
}

}  // namespace
