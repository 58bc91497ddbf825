// The autoplay bot on the shipped level scene: it plays only through touches, so a level it wins
// was won by the fire button and the real ray casts, within the level's own bullets and time.

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/script/Script.h"
#include "game/RunValues.h"
#include "game/level/AutoplayBot.h"
#include "game/level/GameManager.h"
#include "game/level/HumanPlayer.h"
#include "game/state/GameEnumsManager.h"
#include "game/weapon/CameraControllesAssaults.h"
#include "game/weapon/genericShooter.h"
#include "tests/support/Assets.h"

namespace {

using game::AutoplayBot;
using game::GameManager;

// Carries its object at a constant velocity, turning back at the ends of its run.
struct Glide : engine::Component {
    glm::vec3 velocity{0.0f};
    float halfRun = 1.5f;  // metres either side of where it started
    glm::vec3 centre{0.0f};
    void onStart() override { centre = transform().position(); }
    void onUpdate() override {
        glm::vec3 p = transform().position() + velocity * world().time().deltaTime;
        if (std::abs(p.x - centre.x) > halfRun) velocity = -velocity;
        transform().setPosition(p);
    }
};

struct ShippedLevel : testing::Test {
    engine::World world;
    engine::SceneManager* scenes = nullptr;
    AutoplayBot* bot = nullptr;

    ShippedLevel() {
        app::registerAllComponents();
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        scenes = &engine::SceneManager::install(world, test_support::gameAssets());
        EXPECT_TRUE(scenes->loadBuildList());
        bot = &AutoplayBot::install(world);
        world.random().seed(7);
    }
    ~ShippedLevel() override { game::resetRunValues(); }

    void load(int level) {
        game::GameEnumsManager::currentLevelNumber = level;
        ASSERT_TRUE(scenes->loadNow("GamePlay"));
    }
    // Steps until `done` or `seconds` of game time; returns whether `done` came.
    template <class Done>
    bool runUntil(Done done, float seconds) {
        const int frames = static_cast<int>(seconds / engine::kScriptFrameTime);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world.step(engine::kScriptFrameTime);
        }
        return done();
    }
};

TEST_F(ShippedLevel, TheBotWinsLevelOneWithinItsBulletsAndTime) {
    load(1);
    const GameManager* level = GameManager::Instance.get();
    ASSERT_NE(level, nullptr);
    const int bullets = level->Bullets_Values.at(0);
    const float clock = static_cast<float>(level->Time_values.at(0));
    int bulletsLeft = bullets;
    bot->setAutoplay(true);
    const bool won = runUntil(
        [&] {
            if (const game::genericShooter* gun = game::genericShooter::Instance.get())
                bulletsLeft = gun->currentammo;
            return scenes->activeScene() == "LevelComplete_New";
        },
        clock);
    EXPECT_TRUE(won) << "the scene is " << scenes->activeScene();
    EXPECT_GT(GameManager::timeLeftAtEnd, 0.0f);
    // Every tap on the fire button was a bullet; none came from anywhere else.
    EXPECT_EQ(bullets - bulletsLeft, bot->fireTaps());
    EXPECT_LE(bot->fireTaps(), bullets);
}

TEST_F(ShippedLevel, TheBotLeadsABottleThatCrossesTheRange) {
    load(1);
    engine::GameObject* left = world.find("Levels/Level1/Bottle1");
    engine::GameObject* right = world.find("Levels/Level1/Bottle3");
    engine::GameObject* moving = world.find("Levels/Level1/Bottle2");
    ASSERT_TRUE(left && right && moving);
    left->setActive(false);
    right->setActive(false);
    // Ten metres off, it moves by most of its width in a frame: a shot at where it was seen
    // goes behind it.
    moving->transform().setPosition({0.0f, 0.9f, 10.0f});
    Glide& glide = moving->addComponent<Glide>();
    glide.velocity = {8.0f, 0.0f, 0.0f};
    glide.halfRun = 3.0f;
    const engine::Handle<engine::GameObject> bottle = moving;
    bot->setAutoplay(true);
    const bool hit = runUntil(
        [&] { return bottle.get() == nullptr || bottle->transform().localScale().x == 0.0f; },
        10.0f);
    EXPECT_TRUE(hit);
    EXPECT_LE(bot->fireTaps(), 2) << "it fired behind it";
}

TEST_F(ShippedLevel, AFarBottleIsShotThroughTheScopeAndANearOneWithout) {
    load(1);
    engine::GameObject* far = world.find("Levels/Level1/Bottle2");
    ASSERT_NE(far, nullptr);
    far->transform().setPosition({0.0f, 0.9f, 13.5f});  // just before the back wall
    const engine::Handle<game::CameraControllesAssaults> aim =
        game::CameraControllesAssaults::myScript;
    ASSERT_NE(aim.get(), nullptr);
    const auto broken = [&](const char* name) {
        const engine::GameObject* o = world.find(name);
        return o == nullptr || o->transform().localScale().x == 0.0f;
    };
    bot->setAutoplay(true);
    // The far one is the nearest to the crosshair, so it goes first.
    ASSERT_TRUE(runUntil([&] { return broken("Levels/Level1/Bottle2"); }, 10.0f));
    ASSERT_EQ(scenes->activeScene(), "GamePlay");
    EXPECT_TRUE(aim->zoomMode);
    EXPECT_FALSE(broken("Levels/Level1/Bottle1") || broken("Levels/Level1/Bottle3"));
    ASSERT_TRUE(runUntil(
        [&] { return broken("Levels/Level1/Bottle1") || broken("Levels/Level1/Bottle3"); }, 10.0f));
    EXPECT_FALSE(aim->zoomMode);
}

TEST_F(ShippedLevel, ABottleFarToTheSideTakesMoreThanOneStrokeOfTheFinger) {
    // Over fifty degrees either way, more than one drag across the screen turns.
    for (const glm::vec3 at : {glm::vec3(-4.5f, 0.9f, 3.5f), glm::vec3(4.5f, 0.9f, 3.5f)}) {
        SCOPED_TRACE(at.x);
        load(1);
        world.find("Levels/Level1/Bottle1")->setActive(false);
        world.find("Levels/Level1/Bottle3")->setActive(false);
        engine::GameObject* bottle = world.find("Levels/Level1/Bottle2");
        bottle->transform().setPosition(at);
        const engine::Handle<engine::GameObject> target = bottle;
        bot->setAutoplay(true);
        EXPECT_TRUE(runUntil([&] { return target->transform().localScale().x == 0.0f; }, 5.0f));
        bot->setAutoplay(false);
    }
}

TEST_F(ShippedLevel, ABottleBehindTheBackWallIsNeverShotAt) {
    load(1);
    world.find("Levels/Level1/Bottle1")->setActive(false);
    world.find("Levels/Level1/Bottle3")->setActive(false);
    world.find("Levels/Level1/Bottle2")->transform().setPosition({0.0f, 0.9f, 15.0f});
    bot->setAutoplay(true);
    runUntil([] { return false; }, 3.0f);
    EXPECT_EQ(bot->fireTaps(), 0);
}

TEST_F(ShippedLevel, SwitchedOffTheBotLiftsItsFingersAndLeavesTheViewAlone) {
    load(1);
    bot->setAutoplay(true);
    runUntil([] { return false; }, 1.0f);
    bot->setAutoplay(false);
    runUntil([] { return false; }, 0.1f);
    const engine::Input& input = engine::Input::of(world);
    EXPECT_EQ(input.touchCount(), 0);
    const int taps = bot->fireTaps();
    const auto* aim = game::CameraControllesAssaults::myScript.get();
    ASSERT_NE(aim, nullptr);
    const float yaw = aim->rotationX;
    runUntil([] { return false; }, 2.0f);
    EXPECT_EQ(aim->rotationX, yaw);
    EXPECT_EQ(bot->fireTaps(), taps);
}

// Played like a person the bot still only touches the screen: every bullet gone was a tap on
// the fire button, and the view stays put until a person could have reacted.
TEST_F(ShippedLevel, APlayerLikeBotPlaysOnlyThroughTheControls) {
    std::string error;
    const std::optional<game::HumanTraits> traits =
        game::readHumanTraits(std::string(BR_TEST_ASSET_DIR) + "/" + game::kHumanTraitsFile, error);
    ASSERT_TRUE(traits) << error;
    // Still bottles, drones and swinging ropes.
    for (const int n : {1, 9, 16}) {
        SCOPED_TRACE("level " + std::to_string(n));
        load(n);
        bot->playLikeAPerson(*traits, 3);
        const auto* aim = game::CameraControllesAssaults::myScript.get();
        ASSERT_NE(aim, nullptr);
        const glm::vec2 start{aim->rotationX, aim->rotationY};
        const int tapsBefore = bot->fireTaps();
        bot->setAutoplay(true);
        // Quicker than any reaction to a visual cue.
        runUntil([] { return false; }, 0.14f);
        EXPECT_EQ(aim->rotationX, start.x);
        EXPECT_EQ(aim->rotationY, start.y);

        int shots = 0;
        int lastAmmo = -1;
        const float clock = static_cast<float>(
            GameManager::Instance->Time_values.at(static_cast<std::size_t>(n - 1)));
        runUntil(
            [&] {
                if (const game::genericShooter* gun = game::genericShooter::Instance.get()) {
                    if (lastAmmo >= 0 && gun->currentammo < lastAmmo)
                        shots += lastAmmo - gun->currentammo;
                    lastAmmo = gun->currentammo;
                }
                return scenes->activeScene() != "GamePlay";
            },
            clock + 25.0f);
        bot->setAutoplay(false);
        EXPECT_NE(scenes->activeScene(), "GamePlay") << "the level never ended";
        EXPECT_GT(shots, 0);
        EXPECT_EQ(shots, bot->fireTaps() - tapsBefore);
    }
    bot->playPerfectly();
}

}  // namespace
