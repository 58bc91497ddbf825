// The gun: the level's allowance is the magazine and the last round ends the level a second
// later, fire requests during a clip are refused with the empty click, the second chance refills
// from the reserve, the cameras ease towards their targets (the zoom too), and the throw and
// melee attachments take the gun out of the way while they play.

#include "game/weapon/genericShooter.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "game/weapon/CameraControllesAssaults.h"
#include "tests/game/weapon/WeaponTestSupport.h"

namespace {

using game::GameManager;
using weapon_test::GunRig;

bool failAsked(const GameManager& level) {
    return level.isInvoking("LevelFail_M");
}

TEST(genericShooter, AnAllowanceOfThreeFiresThreeShotsAndTheEmptyMagazineAsksForTheFailScreen) {
    GunRig r;
    r.seconds(0.45);
    // Until the gun has started the selector's copy is 10, so nothing is asked for.
    EXPECT_FALSE(r.gunObject.activeSelf());
    EXPECT_EQ(r.selector.currentammo, 10);
    EXPECT_FALSE(failAsked(r.level));

    r.startPlay();
    ASSERT_EQ(game::genericShooter::Instance.get(), r.gun);
    EXPECT_EQ(r.gun->clipSize, 3);
    EXPECT_EQ(r.ammoLabel.text, " 3");
    EXPECT_TRUE(r.crosshair.activeSelf());
    for (const char* label : {" 2", " 1"}) {
        r.shoot();
        EXPECT_EQ(r.ammoLabel.text, label);
        EXPECT_FALSE(failAsked(r.level));
    }
    r.shoot();
    EXPECT_EQ(r.ammoLabel.text, " 0");
    EXPECT_TRUE(failAsked(r.level));

    // An empty magazine does not shoot: nothing below zero, no shot sound.
    r.fireSource->stop();
    r.gun->fire();
    r.step();
    EXPECT_EQ(r.gun->currentammo, 0);
    EXPECT_FALSE(r.fireSource->isPlaying());
    EXPECT_EQ(r.ammoLabel.text, " 0");
}

TEST(genericShooter, AFireRequestDuringAClipIsRefusedWithTheEmptyClickWhenTheSourceIsIdle) {
    const struct {
        const char* name;
        bool sourceBusy;
        const char* clipAfter;
    } cases[] = {
        {"general source idle", false, "empty"},
        {"general source playing the reload sound", true, "reload"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GunRig r;
        r.startPlay();
        r.gun->fire();
        r.seconds(0.15);  // the click after the shot is over; the fire clip is not
        ASSERT_TRUE(r.anim->isPlaying("fire"));
        ASSERT_FALSE(r.general->isPlaying());
        if (c.sourceBusy) {
            r.general->setClip(r.gun->reloadSound);
            r.general->play();
        }
        r.gun->fire();
        EXPECT_EQ(r.gun->currentammo, 2) << "refused";
        EXPECT_TRUE(r.general->isPlaying());
        EXPECT_EQ(r.general->clip().path, c.clipAfter);
    }
}

TEST(genericShooter, TheSecondChanceRefillsFromTheReserveAFiftiethOfASecondLater) {
    const struct {
        int reserve;
        int magazine, reserveAfter;
    } cases[] = {
        {200, 2, 198},
        {1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reserve);
        GunRig r;
        GameManager::Bullets_Present = 2;
        r.gun->ammo = c.reserve;
        r.startPlay();
        r.shoot();
        r.shoot();
        ASSERT_EQ(r.gun->currentammo, 0);

        // The fail requests of the empty magazine are the level controller's to drop.
        r.level.cancelInvoke();
        r.gun->SetBulletsInPreLF();
        r.step(2);
        EXPECT_EQ(r.gun->currentammo, 0);
        EXPECT_TRUE(r.gun->isreloading);
        r.step(2);  // 0.067 s
        EXPECT_EQ(r.gun->currentammo, c.magazine);
        EXPECT_EQ(r.gun->ammo, c.reserveAfter);
        EXPECT_EQ(r.selector.WeaponsAmmo[0], c.reserveAfter);
        EXPECT_FALSE(r.general->isPlaying()) << "silent";
        r.seconds(0.1);
        EXPECT_FALSE(r.gun->isreloading);
        r.shoot();
        EXPECT_EQ(r.gun->currentammo, c.magazine - 1);
    }
}

TEST(genericShooter, AReloadCutShortByHidingTheGunStartsOverWhenItIsReadied) {
    GunRig r;
    r.startPlay();
    r.shoot();
    r.gun->reload();
    r.seconds(0.1);
    r.gunObject.setActive(false);
    r.step();
    r.gunObject.setActive(true);
    r.gunObject.sendMessage("doNormal");
    EXPECT_TRUE(r.anim->isPlaying("reload"));
    r.seconds(0.45);
    EXPECT_FALSE(r.gun->isreloading);
    EXPECT_EQ(r.gun->currentammo, 3);
    EXPECT_TRUE(r.selector.canswitch);
}

TEST(genericShooter, TheCamerasEaseTowardsTheirTargetsAndTheMainOneFollowsTheZoom) {
    GunRig r;
    engine::GameObject& eye = r.world.createObject("Main");
    eye.setTag("MainCamera");
    auto& main = eye.addComponent<engine::Camera>();
    auto& weapon = r.world.createObject("WeaponCam", &eye).addComponent<engine::Camera>();
    r.gun->weaponcamera = &weapon;
    main.fieldOfView = 50.0f;
    weapon.fieldOfView = 50.0f;
    r.startPlay();
    // Without an aim camera the gun's own normal view is the target: exponentially, a factor of
    // 2 x frame time per frame.
    const float before = main.fieldOfView;
    r.step();
    EXPECT_NEAR(main.fieldOfView, before + (65.0f - before) * (2.0f / 60), 1e-4f);
    r.seconds(6);
    EXPECT_NEAR(main.fieldOfView, 65.0f, 0.01f);
    EXPECT_NEAR(weapon.fieldOfView, 32.0f, 0.01f);

    // With an aim camera its zoom target leads, both ways.
    auto& aim = r.world.createObject("Aim").addComponent<game::CameraControllesAssaults>();
    r.step();
    ASSERT_EQ(game::CameraControllesAssaults::myScript.get(), &aim);
    for (float target : {40.0f, 60.0f}) {
        game::CameraControllesAssaults::_targetFieldOfView = target;
        r.seconds(6);
        EXPECT_NEAR(main.fieldOfView, target, 0.01f);
        EXPECT_NEAR(weapon.fieldOfView, 32.0f, 0.01f);
    }
}

TEST(genericShooter, TheAttachmentsShowWhileTheirClipPlaysWithTheGunRetracted) {
    const struct {
        const char* button;
        const char* clipName;
        bool grenade;
    } cases[] = {
        {"ThrowGrenade", "throwAnim", true},
        {"Melee", "knifeAttack", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        GunRig r;
        engine::GameObject& attachment = r.world.createObject("Attachment");
        attachment.setActive(false);
        auto& clips = attachment.addComponent<engine::Animation>();
        clips.playAutomatically = false;
        clips.addClip(weapon_test::clip(c.clipName, 0.5f));
        (c.grenade ? r.gun->grenadethrower : r.gun->meleeweapon) = &attachment;
        r.gun->retractPos = {0.0f, -1.0f, 0.0f};
        r.startPlay();
        r.seconds(0.5);  // grenades wait a second into the level

        r.input.feedButton(c.button, true);
        r.step(2);
        r.input.feedButton(c.button, false);
        EXPECT_TRUE(attachment.activeSelf());
        EXPECT_TRUE(r.gun->retract);
        r.shoot();
        EXPECT_EQ(r.gun->currentammo, 3) << "no firing while retracted";
        EXPECT_LT(r.gunObject.transform().localPosition().y, -0.5f);
        r.seconds(0.3);
        EXPECT_FALSE(attachment.activeSelf());
        EXPECT_FALSE(r.gun->retract);
        EXPECT_EQ(r.selector.lastGrenade > 0.0f, c.grenade);
    }
}

TEST(genericShooter, OutsidePlayTheGunNeitherMovesNorFollowsTheButtons) {
    GunRig r;
    r.startPlay();
    r.shoot();
    r.level.Check_GameState = GameManager::GameStates::Pause;
    r.gunObject.transform().setLocalPosition({0.0f, 0.0f, -0.2f});
    r.input.feedButton("Reload", true);
    r.seconds(0.5);
    EXPECT_EQ(r.gunObject.transform().localPosition().z, -0.2f);
    EXPECT_FALSE(r.gun->isreloading);
}

TEST(genericShooter, WithoutALevelControllerTheGunDoesNotStart) {
    GunRig r;
    GameManager::Instance.reset();
    engine::log::Capture log;
    r.startPlay();
    EXPECT_TRUE(log.contains("no GameManager", engine::log::Level::Error));
    EXPECT_FALSE(r.gun->enabled());
    r.gun->fire();
    EXPECT_EQ(r.gun->currentammo, 0);
}

}  // namespace
