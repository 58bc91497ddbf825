// The shipped alternate menu: its pages switch by name, its gun page keeps its own coins and
// records, and its level list locks, scrolls and starts the alternate level scene.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/screens/GunSelectionManger.h"
#include "game/screens/LevelSelectionManager.h"
#include "game/screens/MenuHandler.h"
#include "game/state/StaticVariables.h"
#include "tests/game/screens/ShopWorld.h"

namespace {

using game::GunSelectionManger;
using game::LevelSelectionManager;
using game::MenuHandler;
using game::StaticVariables;

// Time moves only through world.step, so frame counts stand for exact times: 6 frames are 0.1 s,
// 12 are 0.2 s and 120 are 2 s.
constexpr float kFrame = 1.0f / 60.0f;

// The raw pointers are filled by open() and belong to the scene just loaded, so a test that opens
// twice has to read them again from these members.
struct AlternateMenu : shop_test::ShopWorld {
    // The tests change statics such as Is_ShowGuns and _iPackIndex, which outlive the fixture, so
    // the run values are reset when it goes away.
    ~AlternateMenu() override { game::resetRunValues(); }

    // Whatever the scene reads at its start, such as stored prefs and static flags, has to be set
    // before this call. The results go into members because gtest's ASSERT macros only compile in
    // a function that returns void.
    void open() {
        ASSERT_TRUE(scenes->loadNow("AlternateMenu"));
        // The singletons are read after these frames, so the tests see the menu once its start has
        // run.
        frames(2);
        menu = MenuHandler::Instance.get();
        guns = GunSelectionManger::Instance.get();
        levels = LevelSelectionManager::Instance.get();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(guns, nullptr);
        ASSERT_NE(levels, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    // The page shown: the one whole-size page; -1 for none, -2 for more than one.
    int shownPage() const {
        // The first page found replaces -1 and a later one turns the result into -2, which then
        // sticks: with pages 1, 4 and 5 at size it goes -1, 1, -2, -2.
        int shown = -1;
        for (std::size_t i = 0; i < menu->Pages_UI.size(); ++i) {
            const engine::GameObject* p = menu->Pages_UI[i].get();
            // A page counts as hidden by an x scale of exactly zero, not by its active flag. One
            // caught halfway through growing would count as shown.
            if (p == nullptr || p->transform().localScale().x == 0.0f) continue;
            shown = shown == -1 ? static_cast<int>(i) : -2;
        }
        return shown;
    }
    // An empty handle counts as hidden. Only the object's own flag is read, so a button can be
    // "shown" while the page around it is not.
    static bool shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeSelf(); }
    // Levels count from 1, so levelButton(3) finds "LevelSelected3". The child has to exist,
    // because the result is dereferenced directly.
    engine::GameObject& levelButton(int n) const {
        return *levels->Parent_Levels->findChild("LevelSelected" + std::to_string(n));
    }

    MenuHandler* menu = nullptr;
    GunSelectionManger* guns = nullptr;
    LevelSelectionManager* levels = nullptr;
};

TEST_F(AlternateMenu, OpensOnTheMenuPageAndEachButtonShowsItsPage) {
    open();
    EXPECT_EQ(shownPage(), 0);
    EXPECT_EQ(prefs->getString("Sound"), "On");
    EXPECT_FALSE(menu->DoubleReward_UI->activeSelf());

    using Mode = MenuHandler::PageMode;
    struct Step {
        const char* button;
        int page;
        Mode mode;
        // Expected _iPackIndex after the click. Settings, Play and LevelSelect set it to their own
        // page; the other buttons leave it, so after Btn_LSBack page 5 shows while it still reads
        // 4.
        int returnTo;
    };
    // In order: each row starts where the one above left the menu.
    const Step steps[] = {
        {"Btn_Settings", 1, Mode::SETTING, 1},   {"Btn_Back_To_Menu", 0, Mode::MENU, 1},
        {"Btn_Play", 5, Mode::UPGRADE, 5},       {"Btn_LevelSelect", 4, Mode::LEVELSELECT, 4},
        {"Btn_LSBack", 5, Mode::UPGRADE, 4},     {"Btn_Rate", 9, Mode::UPGRADE, 4},
        {"Btn_RateYes", 10, Mode::UPGRADE, 4},   {"Btn_RateNo", 1, Mode::UPGRADE, 4},
        {"Btn_BonusClaim", 1, Mode::UPGRADE, 4}, {"FreeCash_Btn", 1, Mode::UPGRADE, 4},
        {"btn_settings", 1, Mode::UPGRADE, 4},
    };
    // No frame runs between click and checks, so a page has to switch within OnBtnClick itself.
    // The last row differs from the first only in case: a match would set SETTING and 1, but
    // UPGRADE and 4 stay, so names are case-sensitive.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        menu->OnBtnClick(s.button);
        EXPECT_EQ(shownPage(), s.page);
        EXPECT_EQ(menu->Current_Page, s.mode);
        EXPECT_EQ(MenuHandler::_iPackIndex, s.returnTo);
    }
    // The loop ends on page 1 with index 4. Writing 5 makes sure that the page shown next can only
    // come from Check_EnablePage reading this value.
    MenuHandler::_iPackIndex = 5;
    menu->Check_EnablePage();
    EXPECT_EQ(shownPage(), 5);
}

TEST_F(AlternateMenu, BackFromALevelItOpensOnTheGunPageOnce) {
    // Set before open() because the menu reads the flag as it starts, and clears it; the second
    // open() therefore lands on page 0 again.
    StaticVariables::Is_ShowGuns = true;
    open();
    EXPECT_EQ(shownPage(), 5);
    EXPECT_FALSE(StaticVariables::Is_ShowGuns);
    open();
    EXPECT_EQ(shownPage(), 0);
}

TEST_F(AlternateMenu, TheFirstStartOwnsGunOneTheSecondIsSharedTheThirdIsForSale) {
    open();
    // The record holds one character per gun, gun 1 first, with '1' for owned.
    EXPECT_EQ(prefs->getString("TotalUnlocked_Gun"), "1000000000");
    EXPECT_EQ(prefs->getString("GunVideoCountPrefA"), guns->GunVideoCount);
    // CurrentGun counts from 1 while MyGuns, GunPrices and mf_Speedval are indexed from 0, hence
    // the "gun - 1" below.
    struct Look {
        int gun;
        bool play, share, buy;
    };
    for (const Look l :
         {Look{1, true, false, false}, {2, false, true, false}, {3, false, false, true}}) {
        SCOPED_TRACE(l.gun);
        EXPECT_EQ(GunSelectionManger::CurrentGun, l.gun);
        EXPECT_EQ(shown(guns->Btn_Play), l.play);
        EXPECT_EQ(shown(guns->ShareButton), l.share);
        EXPECT_EQ(shown(guns->Btn_Buy), l.buy);
        // The video button and the "or" text go with the buy button: a gun that is owned or gained
        // by sharing shows none of the three.
        EXPECT_EQ(shown(guns->Btn_WatchVideo), l.buy);
        EXPECT_EQ(shown(guns->Or_Text), l.buy);
        for (std::size_t m = 0; m < guns->MyGuns.size(); ++m) {
            EXPECT_EQ(guns->MyGuns[m]->activeSelf(), static_cast<int>(m) == l.gun - 1);
        }
        EXPECT_FLOAT_EQ(guns->im_SpeedFill->fillAmount,
                        guns->mf_Speedval[static_cast<std::size_t>(l.gun - 1)]);
        // Moves on at the end of each row, so the rows must stay in gun order, beginning with gun
        // 1.
        guns->Next_Pressed();
    }
    // With more than three guns the loop ends on gun 4, and two steps back pass gun 3 and stop on
    // gun 2. The label still reads gun 3's price, since arriving at the shared gun leaves it
    // alone.
    guns->Prev_Pressed();
    guns->Prev_Pressed();
    EXPECT_EQ(guns->Text_Price->text, std::to_string(guns->GunPrices[2]));
}

TEST_F(AlternateMenu, EveryStepShakesTheCameraSidewaysForAFifthOfASecond) {
    open();
    const glm::vec3 rest = guns->MyCam->transform().position();
    guns->Next_Pressed();
    // 0.1 s is halfway through the shake, when the camera must be off its rest position.
    frames(6);
    const glm::vec3 shaken = guns->MyCam->transform().position();
    EXPECT_GT(std::abs(shaken.x - rest.x), 0.0f);
    // The offset may reach 0.3 to either side; the extra 1e-4 only absorbs float rounding.
    EXPECT_LE(std::abs(shaken.x - rest.x), 0.3f + 1e-4f);
    EXPECT_FLOAT_EQ(shaken.y, rest.y);
    // This brings the total to 0.3 s, past the shake's 0.2 s. The comparison is exact, so the
    // camera must be put back to its saved position rather than drift close to it.
    frames(12);
    EXPECT_EQ(guns->MyCam->transform().position(), rest);
}

TEST_F(AlternateMenu, TheArrowsStopAtTheFirstAndTheLastGun) {
    open();
    EXPECT_FALSE(guns->Btn_Prev->interactable);
    const int last = static_cast<int>(guns->MyGuns.size());
    // This presses last + 1 times where last - 1 are enough: with 10 guns, 11 presses for 9 steps.
    // The two extra ones must neither wrap round nor run past the end.
    for (int i = 1; i < last + 2; ++i)
        guns->Next_Pressed();
    EXPECT_EQ(GunSelectionManger::CurrentGun, last);
    EXPECT_FALSE(guns->Btn_Next->interactable);
    EXPECT_TRUE(guns->Btn_Prev->interactable);
    for (int i = 1; i < last + 2; ++i)
        guns->Prev_Pressed();
    EXPECT_EQ(GunSelectionManger::CurrentGun, 1);
    EXPECT_FALSE(guns->Btn_Prev->interactable);
    EXPECT_TRUE(guns->Btn_Next->interactable);
}

TEST_F(AlternateMenu, BuyingSpendsTheAlternateCoinsOnlyWhenThereAreEnough) {
    open();
    guns->Next_Pressed();
    guns->Next_Pressed();  // gun 3
    const int price = guns->GunPrices[2];
    // One coin short, while the other total is more than plentiful: a purchase that looked at
    // "coins" would go through here and fail the test.
    prefs->setInt("TotalCoins", price - 1);
    prefs->setInt("coins", 100000);
    guns->Check_Buy();
    EXPECT_EQ(prefs->getInt("TotalCoins"), price - 1);
    EXPECT_EQ(prefs->getString("TotalUnlocked_Gun"), "1000000000");

    // Leaves exactly 50 after the price is taken, and the third character of the record turns to
    // '1' while gun 1 keeps its own.
    prefs->setInt("TotalCoins", price + 50);
    guns->Check_Buy();
    EXPECT_EQ(prefs->getInt("TotalCoins"), 50);
    EXPECT_EQ(prefs->getInt("coins"), 100000);  // the main flow's coins are another total
    EXPECT_EQ(prefs->getString("TotalUnlocked_Gun"), "1010000000");
    EXPECT_TRUE(shown(guns->Btn_Play));
    guns->Check_Buy();  // owned: nothing more is spent
    EXPECT_EQ(prefs->getInt("TotalCoins"), 50);
}

TEST_F(AlternateMenu, VideosCountDownPerGunAndTheLastOneUnlocks) {
    // One field per gun, split by underscores, so gun 3 has 3 videos to go. It is stored before
    // open() so that the menu starts from it rather than from its default counts.
    prefs->setString("GunVideoCountPrefA", "0_2_3");
    open();
    guns->Next_Pressed();
    guns->Next_Pressed();  // gun 3
    struct After {
        const char* counts;
        const char* owned;
    };
    // Each video takes one from the third field, 3 to 2 to 1 to 0, and the gun stays locked until
    // the count reaches 0.
    for (const After a :
         {After{"0_2_2", "1000000000"}, {"0_2_1", "1000000000"}, {"0_2_0", "1010000000"}}) {
        SCOPED_TRACE(a.counts);
        guns->Call_RewardVideo(1);
        EXPECT_EQ(prefs->getString("GunVideoCountPrefA"), a.counts);
        EXPECT_EQ(prefs->getString("TotalUnlocked_Gun"), a.owned);
    }
    guns->Call_RewardVideo(2);  // not a gun video
    EXPECT_EQ(prefs->getString("GunVideoCountPrefA"), "0_2_0");
    EXPECT_TRUE(shown(guns->Btn_Play));
}

TEST_F(AlternateMenu, CountFieldsPastTheEndOrNotNumbersTakeTheirDefaults) {
    // countAt takes the text, a field index from 0 and the value to return when that field is
    // absent or is no number.
    EXPECT_EQ(GunSelectionManger::countAt("0_2_3", 2, -9), 3);
    EXPECT_EQ(GunSelectionManger::countAt("0_2", 4, -9), -9);
    EXPECT_EQ(GunSelectionManger::countAt("0_x_3", 1, -9), -9);
    // Field 3 is set in a text that has only fields 0 and 1. The gap at field 2 is filled from the
    // defaults, which hold 2 there, then 5 is written; the defaults' field 4 is not added.
    EXPECT_EQ(GunSelectionManger::withCount("0_2", 3, 5, "0_0_2_3_4"), "0_2_2_5");
    EXPECT_EQ(GunSelectionManger::withCount("", 0, -1, ""), "-1");
}

TEST_F(AlternateMenu, SharingUnlocksTheSecondGun) {
    open();
    guns->Next_Pressed();
    // The unlock is immediate: no frame runs and no answer is awaited before the record is
    // checked.
    guns->ShareForGun();
    EXPECT_EQ(prefs->getString("TotalUnlocked_Gun"), "1100000000");
    EXPECT_TRUE(shown(guns->Btn_Play));
    EXPECT_FALSE(shown(guns->ShareButton));
}

TEST_F(AlternateMenu, TheLevelListLocksAboveTheUnlockedCount) {
    struct Case {
        int unlocked;
        int newest;  // the level that shows the newest mark
    };
    for (const Case c : {Case{1, 1}, {4, 4}, {12, 12}}) {
        SCOPED_TRACE(c.unlocked);
        // The key is "Levels", not the "levels" used by the level complete tests. The list is
        // built when the scene starts, so each case stores its count first and opens the menu
        // anew.
        prefs->setInt("Levels", c.unlocked);
        open();
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE(n);
            engine::GameObject& b = levelButton(n);
            // A tile without a label gives an empty text, so the check fails with the level's
            // number instead of reaching for a child that is not there.
            EXPECT_EQ(b.child(1).childCount() > 0
                          ? b.child(1).child(0).getComponent<engine::Text>()->text
                          : "",
                      std::to_string(n));
            EXPECT_EQ(b.child(1).activeSelf(), n <= c.unlocked);  // the unlocked tile
            EXPECT_EQ(b.child(2).activeSelf(), n == c.newest);    // the newest mark
        }
    }
}

TEST_F(AlternateMenu, ChoosingAGunScrollsToTheNewestLevel) {
    prefs->setInt("Levels", 12);
    open();
    guns->GunSelected();
    frames(120);  // the tween's second, and more
    EXPECT_EQ(StaticVariables::my_gunSelected, 1);
    // With 12 levels unlocked, 11 come before the newest: 11 * 1.12 / 33 is about 0.3733. The
    // tolerance allows for rounding in the tween.
    EXPECT_NEAR(levels->levelsScrollbar->value, 11.0f * 1.12f / 33.0f, 1e-4f);
}

TEST_F(AlternateMenu, ALockedLevelIsIgnoredAndAnOpenOneLoadsTheLevelScene) {
    prefs->setInt("Levels", 3);
    open();
    // Level 4 is the first one above the count of 3. The frames after it give a wrongly requested
    // scene change the time to show.
    levels->LevelSelected(4);
    frames(2);
    EXPECT_EQ(scenes->activeScene(), "AlternateMenu");
    EXPECT_EQ(StaticVariables::my_levelSelected, 0);

    levels->LevelSelected(3);
    EXPECT_EQ(StaticVariables::my_levelSelected, 3);
    EXPECT_TRUE(StaticVariables::Is_LoadedFromMenu);
    // The level scene is not entered directly: LoadScene names the target, and the scene that
    // opens first is LoadingScene.
    EXPECT_EQ(StaticVariables::LoadScene, "GameScene");
    frames(30);
    EXPECT_EQ(scenes->activeScene(), "LoadingScene");
}

}  // namespace
