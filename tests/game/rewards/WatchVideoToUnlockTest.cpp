// The gun shop's video counter: counting a gun's videos down to owning it.

#include "game/rewards/WatchVideoToUnlock.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/ui/Text.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"

namespace {

using game::GameEnumsManager;
using game::UpgradeManager;
using game::WatchVideoToUnlock;

// A shop with its three action buttons; the counter sits on the video button, as authored.
struct Shop : testing::Test {
    // Declared first because the store reference and the widget pointers below refer to things
    // this world owns.
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::GameObject* select = nullptr;
    engine::GameObject* buy = nullptr;
    engine::GameObject* video = nullptr;
    engine::Text* count = nullptr;

    // The gun is chosen before the shop exists and the widgets are connected before the step,
    // because the first frame is when the shop looks at both.
    void open(int gunOnShow) {
        GameEnumsManager::LatestGunUnlocked(gunOnShow);
        engine::GameObject& root = world.createObject("Shop");
        auto& shop = root.addComponent<UpgradeManager>();
        select = &world.createObject("Select", &root);
        buy = &world.createObject("Buy", &root);
        video = &world.createObject("WatchVideo", &root);
        count = &world.createObject("Count", video).addComponent<engine::Text>();
        video->addComponent<WatchVideoToUnlock>().videosCountText = count;
        shop.selectBtn = select;
        shop.buyBtn = buy;
        shop.watchVideoBtn = video;
        world.step(0.02f);  // the shop's start checks the gun on show
    }
    // Valid only after open(), which creates the counter that instance refers to.
    WatchVideoToUnlock& counter() { return *WatchVideoToUnlock::instance; }
    // One digit per gun, the position being the gun's index and the digit the videos still to
    // watch.
    std::string counts() { return prefs.getString(WatchVideoToUnlock::kPrefKey); }
};

TEST_F(Shop, SevenVideosUnlockTheLastGun) {
    // Gun 4 is the last of five, so its count is the last digit of 03457, which is 7.
    open(4);
    EXPECT_EQ(counts(), "03457");  // written on first use
    EXPECT_EQ(count->text, "7");
    EXPECT_TRUE(video->activeSelf());
    // Six videos bring the count from 7 to 1. The gun must stay locked through all of them, as the
    // unlock belongs to the step from 1 to 0.
    for (int left = 6; left >= 1; --left) {
        counter().WatchVideoSuccessEvent();
        EXPECT_EQ(count->text, std::to_string(left));
    }
    EXPECT_EQ(counts(), "03451");
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "10000");

    counter().WatchVideoSuccessEvent();
    EXPECT_EQ(counts(), "03450");
    EXPECT_EQ(count->text, "0");
    // The flag at the gun's own index changes from 0 to 1, and the other guns keep theirs.
    EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "10001");
    EXPECT_EQ(GameEnumsManager::LatestGunUnlocked(), 4);
    EXPECT_TRUE(select->activeSelf());  // the shop switched to Select
    EXPECT_FALSE(buy->activeSelf());
    EXPECT_FALSE(video->activeSelf());
}

TEST_F(Shop, ACountThatIsNotAboveZeroStoresNothing) {
    struct Case {
        const char* stored;
        int gun;
        const char* shown;
    };
    // An unlocked gun, a stray character, and a gun past the end of the counts.
    for (const Case c : {Case{"03057", 2, "0"}, Case{"03x57", 2, "-1"}, Case{"034", 4, "-1"}}) {
        prefs.setString(WatchVideoToUnlock::kPrefKey, c.stored);
        open(c.gun);
        counter().WatchVideoSuccessEvent();
        EXPECT_EQ(counts(), c.stored);
        EXPECT_EQ(count->text, c.shown) << c.stored;
        EXPECT_EQ(GameEnumsManager::VehiclesUnlocked(), "10000");
        // Removes this round's shop, so the next open() creates a new shop and counter rather than
        // adding a second pair.
        world.unloadSceneObjects();
    }
}

TEST_F(Shop, TheCounterRereadsTheGunEachTimeItIsShown) {
    prefs.setString(WatchVideoToUnlock::kPrefKey, "03457");
    open(1);
    EXPECT_EQ(count->text, "3");
    // The index is moved directly and the check is then run with 0, which leaves it at 3. Showing
    // the video button again must make the counter read the digit at position 3, a 5, instead of
    // keeping the 3 of gun 1.
    UpgradeManager::carIndex = 3;
    UpgradeManager::Instance->CarUnlockCheck(0);
    EXPECT_EQ(counter().videoIndex, 3);
    EXPECT_EQ(count->text, "5");
}

}  // namespace
