#pragma once
// A small level scene built in code: a controller with three levels, its pages and labels, the
// countdown component, the second-chance page and the doctor warning, on a scene manager whose
// build holds throwaway copies of the screens a level leads to. The gun is a bare gun component
// that is never brought to life: tests read and write its magazine directly.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/level/GameManager.h"
#include "game/level/Prelf.h"
#include "game/level/TimerScript.h"
#include "game/screens/UpgradeManager.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/StaticVariables.h"
#include "game/weapon/genericShooter.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace level_test {

using game::GameManager;

// What the weapon selector does while the magazine is empty: every frame it asks the
// controller for the fail screen one second later.
struct EmptyMagazineWatch : engine::Component {
    void onUpdate() override {
        game::genericShooter* gun = game::genericShooter::Instance.get();
        GameManager* level = GameManager::Instance.get();
        if (gun != nullptr && level != nullptr && gun->currentammo <= 0)
            level->invoke("LevelFail_M", 1.0f);
    }
};

struct LevelScene : testing::Test {
    scene_test::TempAssets assets;
    engine::World world;
    engine::Prefs& prefs =
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::SceneManager& scenes = engine::SceneManager::install(world, assets.root());
    engine::Input& input = engine::Input::install(world);

    // The authored level, shared by every test; change before build().
    std::vector<int> times{30, 40, 65};
    std::vector<int> bullets{5, 6, 7};
    std::vector<int> quotas{3, 4, 5};
    std::vector<int> recommended{};
    bool withOfferPage = true;

    engine::GameObject* controls = nullptr;
    engine::GameObject* shootBtn = nullptr;
    engine::GameObject* pausePage = nullptr;
    engine::GameObject* offerPage = nullptr;
    engine::GameObject* warning = nullptr;
    std::vector<engine::GameObject*> warningTexts;
    std::vector<engine::GameObject*> levels;
    engine::Text* timerLabel = nullptr;
    engine::Text* bottlesLabel = nullptr;
    engine::Image* offerBar = nullptr;
    GameManager* gm = nullptr;
    game::TimerScript* clock = nullptr;
    game::genericShooter* gun = nullptr;

    LevelScene() {
        engine::Tweens::install(world);
        for (const char* name : {"LevelFail_New", "LevelComplete_New", "LevelSelection_New",
                                 "Loading_New", "LoadingScene"}) {
            assets.scene(name, R"({"objects": [{"name": "Screen"}]})");
        }
        scenes.setBuildList({"LevelFail_New", "LevelComplete_New", "LevelSelection_New",
                             "Loading_New", "LoadingScene"});
        gun = &world.createDetached("Gun").addComponent<game::genericShooter>();
        gun->currentammo = 5;
        game::genericShooter::Instance = gun;
    }
    ~LevelScene() override { game::resetRunValues(); }

    engine::GameObject& object(const char* name, engine::GameObject* parent = nullptr) {
        return world.createObject(name, parent);
    }

    // The level scene as it loads: the controller is created with its fields in place, then
    // the countdown component after it.
    void build(int level) {
        game::GameEnumsManager::currentLevelNumber = level;
        controls = &object("Controls_UI");
        shootBtn = &object("ShootBtn", controls);
        timerLabel = &object("Timer", controls).addComponent<engine::Text>();
        bottlesLabel = &object("Bottles", controls).addComponent<engine::Text>();
        pausePage = &object("Pause_UI");
        if (withOfferPage) {
            offerPage = &object("prelevelfail");
            offerPage->setActive(false);
            offerBar = &object("Bar", offerPage).addComponent<engine::Image>();
            offerPage->addComponent<game::Prelf>().progressbar = offerBar;
        }
        warning = &object("DoctorWarning");
        for (const char* name : {"Warn1", "Warn2", "Warn3", "Warn4"})
            warningTexts.push_back(&object(name, warning));
        warning->setActive(false);
        for (int i = 1; i <= 3; ++i)
            levels.push_back(&object(("Level" + std::to_string(i)).c_str()));

        engine::GameObject& host = object("GameManager");
        host.setActive(false);
        gm = &host.addComponent<GameManager>();
        gm->Controls_UI = controls;
        gm->Pause_UI = pausePage;
        for (engine::GameObject* l : levels)
            gm->Levels.emplace_back(l);
        gm->Time_values = times;
        gm->Bullets_Values = bullets;
        gm->BottlesPerLevels_Values = quotas;
        gm->recommendedGuns = recommended;
        gm->BottlesShow_Text = bottlesLabel;
        gm->timerText = timerLabel;
        gm->shootBtn = shootBtn;
        gm->doctor_WarningPopup = warning;
        gm->warningText1 = warningTexts[0];
        gm->warningText2 = warningTexts[1];
        gm->warningText3 = warningTexts[2];
        gm->warningText4 = warningTexts[3];
        if (offerPage != nullptr) gm->prelevelfail = offerPage;
        host.setActive(true);

        clock = &object("Clock").addComponent<game::TimerScript>();
        clock->TimeInSec = 999.0f;  // the controller sets the level's time
        clock->TimeType = game::TimerScript::TimeTypes::Decrement;
    }

    void run(float seconds, float frame = 0.25f) {
        for (float t = 0.0f; t + 1e-4f < seconds; t += frame)
            world.step(frame);
    }
    // Steps until `done` holds after a frame, at most `limit` seconds; false when it never did.
    template <class F>
    bool runUntil(F done, float limit, float frame = 0.25f) {
        for (float t = 0.0f; t < limit; t += frame) {
            world.step(frame);
            if (done()) return true;
        }
        return false;
    }
    // The screen loaded since the level began; empty while the level is still up.
    const std::string& loaded() const { return scenes.activeScene(); }
};

}  // namespace level_test
