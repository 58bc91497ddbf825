// The shipped main menu: the first start's name and doctor pages, the menu and settings pages,
// and the services its buttons reach. Buttons are pressed through their authored bindings, so a
// button on a hidden page or bound to the wrong name fails here as it would for a player.

#include "game/screens/MenuManager.h"

#include <memory>
#include <set>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/app/SystemShell.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "game/RunValues.h"
#include "game/remote/ORVENConfigs.h"
#include "game/remote/ORVENMoreGames.h"
#include "game/screens/LevelCompleteManager.h"
#include "tests/support/Assets.h"

namespace {

using game::MenuManager;
using game::ORVENConfigs;

constexpr float kFrame = 1.0f / 60.0f;
// Planted in levelNumber before an opening; the menu reports level 0, so the two can't be
// confused.
constexpr int kNoPageActionYet = -1;

// Sets up the services and the shipped scenes once per test, then lets open() load the menu as
// often as needed. The pointers refer to things the world owns; menu is replaced at each opening,
// while the configuration and its cover stay.
struct MainMenu : testing::Test {
    engine::World world;
    engine::Prefs* prefs = nullptr;
    engine::SceneManager* scenes = nullptr;
    ORVENConfigs* configs = nullptr;
    engine::GameObject* cover = nullptr;  // the configuration's loading page
    MenuManager* menu = nullptr;

    MainMenu() {
        app::registerAllComponents();
        // The store is in memory, so every test begins as a first start unless it writes keys
        // before open().
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        prefs = world.services().find<engine::Prefs>();
        scenes = &engine::SceneManager::install(world, test_support::gameAssets());
        scenes->loadBuildList();
        // The configuration object outlives the scenes, as the one from the splash does.
        engine::GameObject& keeper = world.createObject("ORVENConfigs");
        world.markPersistent(keeper);
        configs = &keeper.addComponent<ORVENConfigs>();
        // As a child of the persistent keeper the cover also survives scene loads, so its state
        // can be checked after an opening.
        cover = &world.createObject("LoadingCover", &keeper);
        configs->loadingPage = cover;
        // The store page is this address followed by the identifier below, which gives the
        // "id=range.bottle" ending the button cases expect.
        configs->storePageAddress = "https://store.example/details?id=";
        configs->bundleIdentifier = "range.bottle";
        // RunActions records its level, so a value it never reports shows it has not run.
        configs->levelNumber = kNoPageActionYet;
    }
    // Run values live outside the world and would otherwise reach the next test in the same
    // process.
    ~MainMenu() override { game::resetRunValues(); }

    // Only for tests that need the promotion service; call it before open(). It is persistent, so
    // loading the menu scene leaves it in place.
    game::ORVENMoreGames& addMoreGames() {
        engine::GameObject& o = world.createObject("ORVENMoreGames");
        world.markPersistent(o);
        auto& moreGames = o.addComponent<game::ORVENMoreGames>();
        moreGames.playStoreMGLink = "https://games.example/maker";
        return moreGames;
    }

    void open() {
        ASSERT_TRUE(scenes->loadNow("MenuScene_New"));
        world.step(kFrame);
        // Fetched after the first frame and anew each time, as the previous menu object belongs to
        // the scene that was replaced.
        menu = MenuManager::Instance.get();
        ASSERT_NE(menu, nullptr);
    }
    // Searches by bare name, hidden objects included, and keeps the first match; null means there
    // is none. Finding hidden objects is what lets tests check that a page is closed.
    engine::GameObject* find(const std::string& name) const {
        engine::GameObject* found = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            if (found == nullptr && o.name() == name) found = &o;
        });
        return found;
    }
    // Presses the button as a tap would: a button that is not shown does nothing.
    void tap(const std::string& name) {
        engine::GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        engine::Button* button = o->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->click();
        // The frame gives a scene change asked for by the button time to happen before the caller
        // looks.
        world.step(kFrame);
    }
    // Only fills the field; accepting the name takes a separate tap on the okay button.
    void typeName(const std::string& name) { menu->inputTxt->submit(name); }
    bool shown(const engine::Handle<engine::GameObject>& page) const {
        // An unset handle counts as not shown, and a page under a hidden parent does too.
        return page && page->activeInHierarchy();
    }
    // Which of the four pages show: menu, settings, name, doctor.
    std::string pages() const {
        // One string covers all four pages, so a comparison with "--N-" also fails when a second
        // page is left open beside the name page.
        std::string s;
        s += shown(menu->MenuPage) ? 'M' : '-';
        s += shown(menu->SettingPage) ? 'S' : '-';
        s += shown(menu->doctor_PlayernameObj) ? 'N' : '-';
        s += shown(menu->doctorsPage) ? 'D' : '-';
        return s;
    }
};

TEST_F(MainMenu, TheFirstStartAsksForTheNameAndReportsTheMenuOnlyAfterTheDoctor) {
    open();
    EXPECT_EQ(pages(), "--N-");
    EXPECT_FALSE(cover->activeSelf());  // the cover goes at once, page action or not
    // The page action has to wait until the player reaches the menu page itself.
    EXPECT_EQ(configs->levelNumber, kNoPageActionYet);
    EXPECT_FALSE(shown(menu->warningText));

    typeName("Ada");
    tap("Doctor_playerNameOkayBtn");
    EXPECT_EQ(pages(), "---D");
    EXPECT_EQ(prefs->getString("playername", "<none>"), "Ada");
    EXPECT_EQ(menu->playerNameTxt->text, "Ada,");
    EXPECT_EQ(configs->levelNumber, kNoPageActionYet);
    // This key marks the introduction as finished, so it must not be written while the doctor page
    // is still open. Other tests store it beforehand to land directly on the menu page.
    EXPECT_FALSE(prefs->hasKey("doctor"));

    tap("Doctors_OkayBtn");
    EXPECT_EQ(pages(), "M---");
    EXPECT_EQ(configs->levelNumber, 0);
    EXPECT_EQ(prefs->getInt("doctor", -1), 1);

    // The next opening goes straight to the menu page and reports it.
    configs->levelNumber = kNoPageActionYet;
    // The first opening hid the cover, so it is raised again; otherwise the check below would pass
    // without the menu doing anything.
    cover->setActive(true);
    open();
    EXPECT_EQ(pages(), "M---");
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(configs->levelNumber, 0);
}

// The last name is a lone combining accent with no letter to sit on, which counts as blank too.
TEST_F(MainMenu, AnEmptyNameShowsTheWarningAndStoresNothing) {
    // Spaces of any width and zero-width characters look like nothing on the doctor's page.
    for (const char* name : {"", "   ", "\t \t", "\u00a0\u00a0", "\u200b", "\u3000 \u2060",
                             "\u200d\u00a0\u200b", "\u0301"}) {
        // The quotes make the blank names visible in a failure message.
        SCOPED_TRACE(std::string("\"") + name + "\"");
        // A refused name stores nothing, so each pass meets the first start again, with a newly
        // loaded scene and its warning hidden.
        open();
        typeName(name);
        tap("Doctor_playerNameOkayBtn");
        EXPECT_EQ(pages(), "--N-");
        EXPECT_TRUE(shown(menu->warningText));
        EXPECT_FALSE(prefs->hasKey("playername"));
    }
}

// The second name has a no-break space in front and a zero-width and an ideographic space behind.
// The space between the words and the accented letters must survive.
TEST_F(MainMenu, TheNameIsStoredWithoutTheBlanksAroundIt) {
    for (const char* typed : {"  Zoë Ång ", "\u00a0Zoë Ång\u200b\u3000"}) {
        SCOPED_TRACE(typed);
        open();
        typeName(typed);
        tap("Doctor_playerNameOkayBtn");
        EXPECT_EQ(prefs->getString("playername", "<none>"), "Zoë Ång");
        EXPECT_EQ(menu->playerNameTxt->text, "Zoë Ång,");
    }
}

TEST_F(MainMenu, TheFieldsHintShowsOnlyWhileItIsEmpty) {
    open();
    engine::GameObject* hint = find("namePlaceholder");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf());
    typeName("Ada");
    // No frame runs after the text is submitted, so the hint has to follow the field at once.
    EXPECT_FALSE(hint->activeSelf());
    typeName("");
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(MainMenu, SettingsOpenAndCloseWithoutReportingTheMenuAgain) {
    // Stored as 3 and not 1, so a settings button that wrote the key again would be noticed at the
    // end.
    prefs->setInt("doctor", 3);
    open();
    EXPECT_EQ(pages(), "M---");
    // Opening the menu has already reported it, so the marker is planted again to catch a second
    // report.
    configs->levelNumber = kNoPageActionYet;

    tap("SettingsBtn");
    EXPECT_EQ(pages(), "-S--");
    tap("Settings_BackBtn");
    EXPECT_EQ(pages(), "M---");
    EXPECT_EQ(configs->levelNumber, kNoPageActionYet);
    EXPECT_EQ(prefs->getInt("doctor", -1), 3);
}

TEST_F(MainMenu, PlayOpensTheLevelSelectionAndHidesThePromotionIcon) {
    prefs->setInt("doctor", 1);
    game::ORVENMoreGames& moreGames = addMoreGames();
    // Hanging the icon under the persistent object keeps it alive after the menu scene is gone,
    // when its state is read.
    engine::GameObject& icon = world.createObject("Icon", &moreGames.gameObject());
    moreGames.moreGamesIcon = {&icon};
    open();

    tap("PlayBtn");
    EXPECT_EQ(scenes->activeScene(), "LevelSelection_New");
    EXPECT_FALSE(icon.activeSelf());
}

TEST_F(MainMenu, ButtonsReachTheSharedServices) {
    struct Case {
        const char* button;
        bool onSettings;
        const char* opened;  // "" when nothing is opened
        const char* shared;  // part of the shared text, "" when nothing is shared
    };
    const Case cases[] = {
        {"RateUsBtn", false, "https://store.example/details?id=range.bottle", ""},
        {"MoreGamesBtn", false, "https://games.example/maker", ""},
        {"Settings_MoreGamesBtn", true, "https://games.example/maker", ""},
        {"Settings_ShareBtn", true, "", "https://store.example/details?id=range.bottle"},
        {"Ruvel_Logo", false, "", ""},
    };
    addMoreGames();
    prefs->setInt("doctor", 1);
    engine::SystemShell* shell = engine::SystemShell::find(world);
    ASSERT_NE(shell, nullptr);
    // The shell remembers its last address and text, so a known value is planted to tell "nothing
    // happened" from a leftover of the previous case.
    const std::string untouched = "https://untouched.example/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        // A button on a hidden page ignores the tap, so the settings page must be open first.
        if (c.onSettings) tap("SettingsBtn");
        const std::string pagesBefore = pages();
        shell->openAddress(untouched);
        shell->shareText("", untouched);

        tap(c.button);
        EXPECT_EQ(shell->lastOpened() == untouched ? "" : shell->lastOpened(), c.opened);
        const std::string shared = shell->lastShared() == untouched ? "" : shell->lastShared();
        // Nothing shared needs its own check: searching for an empty string succeeds in any text,
        // so the other branch would pass whatever was shared.
        if (*c.shared == '\0') {
            EXPECT_EQ(shared, "");
        } else {
            EXPECT_NE(shared.find(c.shared), std::string::npos) << shared;
        }
        EXPECT_EQ(pages(), pagesBefore);
        EXPECT_EQ(scenes->activeScene(), "MenuScene_New");
    }
}

// The game keeps its own records: each button opens its page in place of the menu page, and
// its Back brings the menu page back.
TEST_F(MainMenu, AchievementsAndLeaderboardOpenTheirPages) {
    prefs->setInt("doctor", 1);
    // 83 seconds is one minute and 23 seconds, shown below as "1:23 left". Level 4 gets no record,
    // so its row shows a dash.
    prefs->setInt("besttime3", 83);
    prefs->setInt("bestshots3", 4);
    prefs->setString("ach_first_bottle", "true");
    prefs->setInt("bottlesbroken", 42);
    open();
    for (const char* page : {"Achievement", "Leaderboard"}) {
        SCOPED_TRACE(page);
        const std::string name =
            std::string(page) == "Achievement" ? "AchievementsPage" : "LeaderboardPage";
        tap(std::string(page) + "Btn");
        // Neither records page is among the four letters, so all dashes means the menu page has
        // given way.
        EXPECT_EQ(pages(), "----");
        EXPECT_TRUE(find(name)->activeInHierarchy());
        // Cutting the four letters of "Page" turns "AchievementsPage" into "Achievements_BackBtn".
        // The opening button lacks that "s", which is why the page name is chosen separately
        // above.
        tap(name.substr(0, name.size() - 4) + "_BackBtn");
        EXPECT_EQ(pages(), "M---");
        EXPECT_FALSE(find(name)->activeInHierarchy());
    }
    tap("AchievementBtn");
    const auto text = [&](const std::string& path) {
        return find("AchievementsPage")->findChild(path)->getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(text("Achievement1/Title"), "First bottle");
    EXPECT_EQ(text("Achievement1/Detail"), "Break your first bottle.  Earned");
    // The stored 42 broken bottles appear as progress towards 100, while the first achievement
    // reads as earned from its own stored key.
    EXPECT_EQ(text("Achievement2/Detail"), "Break 100 bottles.  42/100");
    tap("Achievements_BackBtn");
    tap("LeaderboardBtn");
    const engine::GameObject* row = find("LeaderboardPage")->findChild("Best3");
    EXPECT_EQ(row->findChild("Time")->getComponent<engine::Text>()->text, "1:23 left");
    EXPECT_EQ(row->findChild("Shots")->getComponent<engine::Text>()->text, "4 shots");
    EXPECT_EQ(find("LeaderboardPage")->findChild("Best4/Time")->getComponent<engine::Text>()->text,
              "-");
}

TEST_F(MainMenu, LanguageOpensTheLanguagePopup) {
    // Placed beside the cover under the persistent object, so it is still there once the menu
    // scene has loaded.
    engine::GameObject& popup = world.createObject("LanguagesPopup", cover->parent());
    // Hidden beforehand, so that only the button can account for it being shown.
    popup.setActive(false);
    configs->LanguagesPopup = &popup;
    prefs->setInt("doctor", 1);
    open();
    tap("SettingsBtn");
    tap("Settings_LanguageBtn");
    EXPECT_TRUE(popup.activeSelf());
}

TEST_F(MainMenu, AnUnknownNameOnlyClicks) {
    prefs->setInt("doctor", 1);
    open();
    // Wrong case, a trailing space, an extra character and an empty name: the match must be exact.
    // The handler is called directly because these are not the names of real buttons.
    for (const char* name : {"playbtn", "PlayBtn ", "Doctors_OkayBtn2", ""}) {
        menu->OnButtonClicK(name);
        world.step(kFrame);
        EXPECT_EQ(pages(), "M---") << name;
        EXPECT_EQ(scenes->activeScene(), "MenuScene_New") << name;
    }
    // "Doctors_OkayBtn2" differs by one character from the name that writes this key, so the value
    // must be unchanged.
    EXPECT_EQ(prefs->getInt("doctor", -1), 1);
}

TEST_F(MainMenu, TheCoinTotalShows) {
    prefs->setInt("doctor", 1);
    prefs->setInt("coins", 1250);
    open();
    EXPECT_EQ(menu->totalCoinsTxt->text, "1250");
}

TEST_F(MainMenu, BackFromALevelsEndTheFlagIsCleared) {
    // The flag is static and the fail screen sets it as well; opening the menu is what clears it.
    game::LevelCompleteManager::fromLevelComplete = true;
    prefs->setInt("doctor", 1);
    open();
    EXPECT_FALSE(game::LevelCompleteManager::fromLevelComplete);
}

// Scripts and the handler both go by name: each button calling the menu's handler must pass
// its own object's name.
TEST_F(MainMenu, EveryMenuButtonPassesItsOwnName) {
    // The first start shows only the name page, yet the walk reaches the buttons of every hidden
    // page too.
    open();
    std::set<std::string> bound;
    world.forEachObject([&](engine::GameObject& o) {
        const engine::Button* button = o.getComponent<engine::Button>();
        if (button == nullptr) return;
        for (const engine::EventBinding& b : button->onClick.bindings) {
            if (b.method != "OnButtonClicK") continue;
            // The argument can hold several types; this gives null unless the scene stored a
            // string.
            const auto* arg = std::get_if<std::string>(&b.argument);
            ASSERT_NE(arg, nullptr) << o.name();
            EXPECT_EQ(*arg, o.name());
            EXPECT_EQ(b.component, "MenuManager") << o.name();
            bound.insert(*arg);
        }
    });
    const std::set<std::string> table = {"PlayBtn",
                                         "SettingsBtn",
                                         "Settings_BackBtn",
                                         "RateUsBtn",
                                         "AchievementBtn",
                                         "LeaderboardBtn",
                                         "Achievements_BackBtn",
                                         "Leaderboard_BackBtn",
                                         "MoreGamesBtn",
                                         "Settings_LanguageBtn",
                                         "Settings_ShareBtn",
                                         "Settings_MoreGamesBtn",
                                         "Doctor_playerNameOkayBtn",
                                         "Doctors_OkayBtn",
                                         "Ruvel_Logo"};
    // Comparing whole sets fails both for a listed button that is missing or unbound and for a new
    // one not yet listed.
    EXPECT_EQ(bound, table);
}

}  // namespace
