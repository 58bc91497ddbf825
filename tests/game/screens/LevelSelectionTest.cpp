// The shipped level selection: locks and passed-markers follow the unlocked count, the page
// buttons stop at the first and last page, and each icon shows its level's stars.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/AssetLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "game/screens/LevelSelectionController.h"
#include "game/screens/StarsManageLS.h"
#include "game/state/StaticVariables.h"
#include "tests/support/Assets.h"

namespace {

using game::LevelSelectionController;
using game::StarsManageLS;

struct Screen {
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::AssetLibrary assets{world, test_support::gameAssets()};
    LevelSelectionController* ctrl = nullptr;

    Screen() { app::registerAllComponents(); }
    // Opens the shipped scene with the store as prepared, and runs its first frame.
    void open() {
        std::vector<engine::Handle<engine::GameObject>> roots;
        std::string error;
        ASSERT_TRUE(engine::loadSceneFile(world, assets, assets.scenePath("LevelSelection_New"),
                                          roots, error))
            << error;
        for (const auto& h : roots)
            world.attach(*h);
        world.step(1.0f / 60.0f);
        ctrl = world.findObjectOfType<LevelSelectionController>();
        ASSERT_NE(ctrl, nullptr);
    }
    // Per level, 'L' locked, 'M' unlocked with the marker, 'U' unlocked without it.
    std::string looks() const {
        std::string s;
        const auto total = static_cast<std::size_t>(ctrl->TotalLevelNo);
        for (std::size_t k = 0; k < total; ++k) {
            bool locked = ctrl->LockImages[k]->activeSelf();
            bool marked = ctrl->greenBtn[k]->activeSelf();
            s += locked ? 'L' : (marked ? 'M' : 'U');
        }
        return s;
    }
    bool pageShown(std::size_t p) const { return ctrl->levelsObj[p]->activeSelf(); }
};

TEST(LevelSelectionTest, LocksAndMarkersFollowTheUnlockedCount) {
    struct Case {
        int unlocked;
        std::string_view looks;
    };
    const Case cases[] = {
        {1, "ULLLLLLLLLLLLLLLLLLL"},
        {4, "MMMULLLLLLLLLLLLLLLL"},
        {20, "MMMMMMMMMMMMMMMMMMMU"},
        {21, "MMMMMMMMMMMMMMMMMMMM"},  // past the last level: every icon has been passed
        {std::numeric_limits<int>::max(), "MMMMMMMMMMMMMMMMMMMM"},
        {0, "ULLLLLLLLLLLLLLLLLLL"},  // a damaged count reads as the first level
        {std::numeric_limits<int>::min(), "ULLLLLLLLLLLLLLLLLLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        Screen s;
        s.prefs.setInt("levels", c.unlocked);
        s.open();
        ASSERT_EQ(s.ctrl->TotalLevelNo, 20);
        EXPECT_EQ(s.ctrl->levelCount, std::max(1, c.unlocked));
        EXPECT_EQ(s.looks(), c.looks);
    }
}

TEST(LevelSelectionTest, PagesStepWithinTheirBounds) {
    Screen s;
    s.open();
    ASSERT_EQ(s.ctrl->levelsObj.size(), 2u);
    EXPECT_TRUE(s.pageShown(0));
    EXPECT_FALSE(s.pageShown(1));

    s.ctrl->PrevBtnClicked();  // already on the first page
    EXPECT_EQ(s.ctrl->index, 0);
    EXPECT_TRUE(s.pageShown(0));

    s.ctrl->NextBtnclicked();
    s.ctrl->NextBtnclicked();  // already on the last page
    EXPECT_EQ(s.ctrl->index, 1);
    EXPECT_FALSE(s.pageShown(0));
    EXPECT_TRUE(s.pageShown(1));

    s.ctrl->PrevBtnClicked();
    EXPECT_EQ(s.ctrl->index, 0);
    EXPECT_TRUE(s.pageShown(0));
    EXPECT_FALSE(s.pageShown(1));
}

// The stars shown on each icon, "ynn" meaning star 1 on, stars 2 and 3 off.
std::string starsOf(const Screen& s, int level) {
    for (StarsManageLS* icon : s.world.findObjectsOfType<StarsManageLS>(true)) {
        if (icon->LevelNo != level) continue;
        std::string shown;
        for (const auto& star : icon->Stars)
            shown += star->enabled() ? 'y' : 'n';
        return shown;
    }
    return "<no icon>";
}

TEST(LevelSelectionTest, IconsShowTheirLevelsStars) {
    Screen s;
    // Levels 1 to 5, then a string too short for level 6 and beyond.
    s.prefs.setString(game::StaticVariables::LevelStarsNew, "3120x");
    s.open();
    EXPECT_EQ(starsOf(s, 1), "yyy");
    EXPECT_EQ(starsOf(s, 2), "yyn");
    EXPECT_EQ(starsOf(s, 3), "yyn");
    EXPECT_EQ(starsOf(s, 4), "nnn");
    EXPECT_EQ(starsOf(s, 5), "nnn");  // a stray character is no rating
    EXPECT_EQ(starsOf(s, 6), "yyy");  // past the end: the authored stars stay
    EXPECT_EQ(starsOf(s, 20), "yyy");
}

TEST(LevelSelectionTest, AMissingStarStringIsWrittenAsZeros) {
    Screen s;
    s.open();
    EXPECT_EQ(s.prefs.getString(game::StaticVariables::LevelStarsNew, "<none>"),
              std::string(35, '0'));
    EXPECT_EQ(starsOf(s, 1), "nnn");
    // The second page's icons read the string when that page first shows.
    s.ctrl->NextBtnclicked();
    s.world.step(1.0f / 60.0f);
    EXPECT_EQ(starsOf(s, 20), "nnn");
}

}  // namespace
