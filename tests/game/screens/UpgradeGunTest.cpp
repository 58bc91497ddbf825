// The gun shop's hint panel: due at four unlocked counts until dismissed, it names a gun and
// puts it on show; otherwise the shop page opens straight away.

#include "game/screens/UpgradeGun.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/screens/UpgradeManager.h"
#include "tests/game/screens/ShopWorld.h"

namespace {

using game::UpgradeGun;
using game::UpgradeManager;

struct UpgradeGunTest : shop_test::ShopWorld {
    UpgradeGun* hint = nullptr;

    void open() {
        ASSERT_TRUE(scenes->loadNow("GunSelection_New"));
        world.step(1.0f / 60.0f);
        hint = UpgradeGun::instance.get();
        ASSERT_NE(hint, nullptr);
    }
    bool panelShown() const { return hint->gameObject().activeSelf(); }
    bool pageShown() const { return hint->upgradePage->activeSelf(); }
    // The hint labels shown, by number ("2").
    std::string labelsShown() const {
        std::string s;
        const engine::Handle<engine::GameObject>* labels[] = {&hint->txt1, &hint->txt2, &hint->txt3,
                                                              &hint->txt4};
        for (int k = 0; k < 4; ++k)
            if ((*labels[k])->activeSelf()) s += std::to_string(k + 1);
        return s;
    }
    // The gun whose display is up in the shop behind.
    int displayed() const {
        UpgradeManager& shop = *UpgradeManager::Instance;
        for (std::size_t k = 0; k < shop.carArray.size(); ++k)
            if (shop.carArray[k]->activeSelf()) return static_cast<int>(k);
        return -1;
    }
};

TEST_F(UpgradeGunTest, EachHintShowsItsTextPictureAndGun) {
    struct Case {
        int unlocked;
        const char* key;
        std::string label;
        const char* picture;
        int gun;
    };
    const Case cases[] = {
        {5, "gunhint2", "1", "ui/shop_hint_revolver.png", 1},
        {9, "gunhint3", "2", "ui/shop_hint_smg.png", 2},
        {13, "gunhint4", "3", "ui/shop_hint_shotgun.png", 3},
        {17, "gunhint5", "4", "ui/shop_hint_rifle.png", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        prefs->setInt("levels", c.unlocked);
        open();
        EXPECT_EQ(prefs->getString(c.key), "true");  // created when missing
        EXPECT_TRUE(panelShown());
        EXPECT_FALSE(pageShown());
        EXPECT_EQ(labelsShown(), c.label);
        EXPECT_EQ(hint->virusImg->sprite, c.picture);
        EXPECT_EQ(UpgradeManager::carIndex, c.gun);
        EXPECT_EQ(displayed(), c.gun);
        // None of these guns is owned yet: the shop behind offers it for sale.
        EXPECT_TRUE(UpgradeManager::Instance->buyBtn->activeSelf());
        EXPECT_FALSE(UpgradeManager::Instance->selectBtn->activeSelf());
    }
}

TEST_F(UpgradeGunTest, OkDismissesTheHintForGood) {
    prefs->setInt("levels", 9);
    prefs->setInt("latestgununlocked", 1);
    prefs->setString("vehicle", "11000");
    open();
    ASSERT_TRUE(panelShown());
    hint->OkayBtnClicked();
    EXPECT_EQ(prefs->getString("gunhint3"), "false");
    EXPECT_EQ(prefs->getString("gunhint2"), "true");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(pageShown());
    EXPECT_EQ(UpgradeManager::carIndex, 2);  // the hint's gun stays on show

    open();
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(pageShown());
    EXPECT_EQ(UpgradeManager::carIndex, 1);
}

TEST_F(UpgradeGunTest, WithNoHintDueTheShopPageOpens) {
    struct Case {
        int unlocked;
        const char* dismissed;  // a flag already "false", or null
    };
    for (const Case c :
         {Case{1, nullptr}, Case{6, nullptr}, Case{16, nullptr}, Case{13, "gunhint4"}}) {
        SCOPED_TRACE(c.unlocked);
        prefs->setInt("levels", c.unlocked);
        if (c.dismissed != nullptr) prefs->setString(c.dismissed, "false");
        open();
        EXPECT_FALSE(panelShown());
        EXPECT_TRUE(pageShown());
        EXPECT_EQ(UpgradeManager::carIndex, 0);
        EXPECT_EQ(displayed(), 0);
    }
}

}  // namespace
