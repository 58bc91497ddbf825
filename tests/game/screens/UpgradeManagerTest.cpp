// The shipped gun shop: which gun it opens on, stepping through the guns, buying one, and the
// way into the level with the gun on show.

#include "game/screens/UpgradeManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/remote/ORVENConfigs.h"
#include "game/state/GameEnumsManager.h"
#include "tests/game/screens/ShopWorld.h"

namespace {

using game::GameEnumsManager;
using game::UpgradeManager;

constexpr float kFrame = 1.0f / 60.0f;

struct UpgradeManagerTest : shop_test::ShopWorld {
    UpgradeManager* shop = nullptr;

    // Opens the shipped shop with the store as prepared, and runs its first frame.
    void open() {
        ASSERT_TRUE(scenes->loadNow("GunSelection_New"));
        world.step(kFrame);
        shop = UpgradeManager::Instance.get();
        ASSERT_NE(shop, nullptr);
        ASSERT_EQ(shop->gunCount(), 5);
    }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            world.step(kFrame);
    }
    static bool shown(const engine::Handle<engine::GameObject>& o) { return o->activeSelf(); }
    // The guns whose display is up, as their indices ("2").
    std::string displayed() const {
        std::string s;
        for (std::size_t k = 0; k < shop->carArray.size(); ++k)
            if (shown(shop->carArray[k])) s += std::to_string(k);
        return s;
    }
    std::string namesShown() const {
        std::string s;
        for (const auto& name : shop->gunNamesText)
            if (shown(name)) s += name->getComponent<engine::Text>()->text;
        return s;
    }
    // "S" Select alone, "BV" Buy and Watch video.
    std::string actions() const {
        std::string s;
        if (shown(shop->selectBtn)) s += 'S';
        if (shown(shop->buyBtn)) s += 'B';
        if (shown(shop->watchVideoBtn)) s += 'V';
        return s;
    }
    // "<>" both arrows, "<" Prev only, ">" Next only, "" none.
    std::string arrows() const {
        return std::string(shown(shop->prevBtn) ? "<" : "") + (shown(shop->nextBtn) ? ">" : "");
    }
    std::string videoCount() const {
        return world.find("Canvas/upgradePage/watchVideoBtn/Count/videosCountText")
            ->getComponent<engine::Text>()
            ->text;
    }
};

TEST_F(UpgradeManagerTest, OpensOnTheNewestGun) {
    struct Case {
        int latest;
        const char* owned;
        int onShow;
        const char* name;
        const char* arrows;
        const char* actions;
    };
    const Case cases[] = {
        {0, "10000", 0, "Pistol", ">", "S"},
        {2, "10100", 2, "SMG", "<>", "S"},
        {4, "11111", 4, "Sniper rifle", "<", "S"},
        {7, "10000", 0, "Pistol", ">", "S"},  // not a gun of the shop: the first one
        {-1, "10000", 0, "Pistol", ">", "S"},
        {2, "10", 2, "SMG", "<>", "BV"},  // too short to own gun 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        prefs->setInt("latestgununlocked", c.latest);
        prefs->setString("vehicle", c.owned);
        open();
        EXPECT_EQ(UpgradeManager::carIndex, c.onShow);
        EXPECT_EQ(displayed(), std::to_string(c.onShow));
        EXPECT_EQ(namesShown(), c.name);
        EXPECT_EQ(arrows(), c.arrows);
        EXPECT_EQ(actions(), c.actions);
    }
}

TEST_F(UpgradeManagerTest, BuysAGunOnlyWithEnoughCoins) {
    struct Case {
        int coins;
        int coinsAfter;
        const char* owned;
        const char* actions;
    };
    for (const Case c : {Case{800, 300, "10100", "S"}, Case{500, 0, "10100", "S"},
                         Case{499, 499, "10000", "BV"}}) {
        SCOPED_TRACE(c.coins);
        prefs->setInt("coins", c.coins);
        prefs->setString("vehicle", "10000");
        prefs->setInt("latestgununlocked", 0);
        open();
        EXPECT_EQ(shop->totalCoinsText->text, std::to_string(c.coins));
        shop->NextBtnClicked();
        run(0.3f);
        shop->NextBtnClicked();
        ASSERT_EQ(UpgradeManager::carIndex, 2);
        EXPECT_EQ(shop->carCostText->text, "500");
        EXPECT_EQ(videoCount(), "4");  // the counter follows the gun on show
        EXPECT_EQ(actions(), "BV");

        shop->BuyBtnClick(0);
        EXPECT_EQ(prefs->getInt("coins"), c.coinsAfter);
        EXPECT_EQ(shop->totalCoinsText->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(prefs->getString("vehicle"), c.owned);
        EXPECT_EQ(prefs->getInt("latestgununlocked"), c.coinsAfter == c.coins ? 0 : 2);
        EXPECT_EQ(actions(), c.actions);
    }
}

TEST_F(UpgradeManagerTest, ArrowsStopAtBothEndsAndRestDuringAStep) {
    open();
    shop->NextBtnClicked();
    EXPECT_EQ(arrows(), "");
    EXPECT_EQ(displayed(), "1");
    EXPECT_EQ(namesShown(), "Revolver");
    EXPECT_EQ(shop->carCostText->text, "300");
    run(0.15f);
    EXPECT_EQ(arrows(), "");
    run(0.1f);
    EXPECT_EQ(arrows(), "<>");

    for (int k = 2; k <= 4; ++k) {
        shop->NextBtnClicked();
        run(0.3f);
    }
    EXPECT_EQ(UpgradeManager::carIndex, 4);
    EXPECT_EQ(arrows(), "<");
    EXPECT_EQ(displayed(), "4");
    EXPECT_EQ(namesShown(), "Sniper rifle");

    for (int k = 3; k >= 0; --k) {
        shop->PrevBtnClicked();
        EXPECT_EQ(displayed(), std::to_string(k));
        run(0.3f);
    }
    EXPECT_EQ(UpgradeManager::carIndex, 0);
    EXPECT_EQ(arrows(), ">");
    EXPECT_EQ(shop->carCostText->text, "0");
    EXPECT_EQ(actions(), "S");
}

TEST_F(UpgradeManagerTest, EachStepScalesTheGunUpToItsOwnSize) {
    open();
    engine::Transform& revolver = shop->carArray[1]->transform();
    const glm::vec3 size = revolver.localScale();
    shop->NextBtnClicked();
    run(0.05f);
    EXPECT_LT(revolver.localScale().x, size.x);
    // Stepping away as soon as the arrows are back, while the spring overshoots, and back
    // again: the new scale-up still ends at the gun's own size.
    run(0.15f);
    shop->PrevBtnClicked();
    run(0.25f);
    shop->NextBtnClicked();
    run(0.6f);
    EXPECT_FLOAT_EQ(revolver.localScale().x, size.x);
    EXPECT_FLOAT_EQ(revolver.localScale().y, size.y);
}

TEST_F(UpgradeManagerTest, SelectGoesThroughTheLoadingScreenWithTheGunOnShow) {
    prefs->setString("vehicle", "10010");
    open();
    for (int k = 1; k <= 3; ++k) {
        shop->NextBtnClicked();
        run(0.3f);
    }
    ASSERT_EQ(actions(), "S");
    shop->SelectBtnClicked();
    world.step(kFrame);
    EXPECT_EQ(scenes->activeScene(), "Loading_New");
    EXPECT_EQ(GameEnumsManager::_SceneToLoad, "GamePlay");
    EXPECT_EQ(UpgradeManager::carIndex, 3);
}

TEST_F(UpgradeManagerTest, ReportsThePageOnlyAfterASecond) {
    // The page action hides the rewards popup; a configuration object that outlives scenes
    // shows whether it ran.
    engine::GameObject& config = world.createObject("Config");
    auto& configs = config.addComponent<game::ORVENConfigs>();
    configs.RewardsPopup = &world.createObject("RewardsPopup", &config);
    world.markPersistent(config);

    open();
    run(0.9f);
    EXPECT_TRUE(configs.RewardsPopup->activeSelf());
    run(0.2f);
    EXPECT_FALSE(configs.RewardsPopup->activeSelf());

    configs.RewardsPopup->setActive(true);
    open();
    run(0.5f);
    shop->SelectBtnClicked();  // leaves within the second
    run(1.0f);
    EXPECT_EQ(scenes->activeScene(), "Loading_New");
    EXPECT_TRUE(configs.RewardsPopup->activeSelf());
}

}  // namespace
