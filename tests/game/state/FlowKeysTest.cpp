// The main flow and the alternate flow keep separate records: every key either flow writes,
// written by the code that writes it, and no key written by both.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/RunValues.h"
#include "game/rewards/WatchVideoToUnlock.h"
#include "game/screens/GunSelectionManger.h"
#include "game/state/GameEnums.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/PlayerSettings.h"
#include "game/state/PrefStore.h"
#include "game/state/SoundChoice.h"
#include "game/state/StaticVariables.h"
#include "tests/support/Assets.h"

namespace {

// A store that remembers the keys written to it.
class RecordingPrefs : public engine::Prefs {
public:
    explicit RecordingPrefs(std::set<std::string>& written) : written_(written) {}
    int getInt(std::string_view key, int defaultValue) const override {
        return store_.getInt(key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue) const override {
        return store_.getFloat(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue) const override {
        return store_.getString(key, defaultValue);
    }
    bool hasKey(std::string_view key) const override { return store_.hasKey(key); }
    void setInt(std::string_view key, int value) override {
        written_.emplace(key);
        store_.setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        written_.emplace(key);
        store_.setFloat(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        written_.emplace(key);
        store_.setString(key, value);
    }
    void deleteKey(std::string_view key) override { store_.deleteKey(key); }

private:
    std::set<std::string>& written_;
    engine::MemoryPrefs store_;
};

struct Flow {
    std::set<std::string> written;
    engine::World world;
    engine::SceneManager* scenes = nullptr;

    Flow() {
        app::registerAllComponents();
        app::installServices(world, {.prefs = std::make_unique<RecordingPrefs>(written)});
        scenes = &engine::SceneManager::install(world, test_support::gameAssets());
        scenes->loadBuildList();
    }
    ~Flow() { game::resetRunValues(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(1.0f / 60.0f);
    }
};

std::set<std::string> mainFlowKeys() {
    Flow f;
    using game::GameEnums;
    using game::GameEnumsManager;
    GameEnumsManager::TotalCoins(10);
    GameEnumsManager::LevelsUnlocked(2);
    GameEnumsManager::VehiclesUnlocked("11000");
    GameEnumsManager::LatestGunUnlocked(1);
    GameEnumsManager::PlayerName("Ann");
    GameEnumsManager::ShowDoctor(1);
    GameEnums::DailyRewardDays(1);
    GameEnums::SkipLevelVideoPrefs(2);
    // The star string, the sound toggle and the video counter write under their keys.
    game::prefstore::setString(game::StaticVariables::LevelStarsNew, "1");
    game::prefstore::setString(game::kSoundPrefKey, "Off");
    game::prefstore::setString(game::WatchVideoToUnlock::kPrefKey, "3");
    game::settings::setAimSensitivity(1.0f);
    game::settings::setInvertAim(true);
    game::settings::setLeftHanded(true);
    game::settings::setCrosshairColour(1);
    game::settings::setMusicVolume(0.5f);
    game::settings::setEffectsVolume(0.5f);
    game::settings::setRenderScale(100);
    game::settings::setFrameCap(60);
    return f.written;
}

std::set<std::string> alternateFlowKeys() {
    Flow f;
    game::prefstore::current()->setInt(game::StaticVariables::TotalCoins, 100000);
    f.written.clear();
    EXPECT_TRUE(f.scenes->loadNow("AlternateMenu"));
    f.frames(2);
    // Everything the alternate menu, its gun page and its level list write on the way.
    game::GunSelectionManger* guns = game::GunSelectionManger::Instance.get();
    EXPECT_NE(guns, nullptr);
    if (guns == nullptr) return f.written;
    guns->Next_Pressed();
    guns->ShareForGun();
    guns->Next_Pressed();
    guns->Call_RewardVideo(1);
    guns->Check_Buy();
    f.frames(70);  // the coin count
    return f.written;
}

TEST(FlowKeys, TheTwoFlowsWriteNoKeyInCommon) {
    const std::set<std::string> main = mainFlowKeys();
    const std::set<std::string> alternate = alternateFlowKeys();
    // The sound toggle is one choice for the whole game: a player who muted it in one flow
    // finds it muted in the other. Every other key belongs to one flow.
    const std::set<std::string> shared{"sound"};
    const std::set<std::string> expectedAlternate{
        "Sound", "Levels", "TotalCoins", "TotalUnlocked_Gun", "GunVideoCountPrefA", "sound"};
    EXPECT_EQ(alternate, expectedAlternate);
    for (const std::string& key : alternate) {
        SCOPED_TRACE(key);
        EXPECT_EQ(main.count(key), shared.count(key));
    }
    // The pairs that differ only in case are separate on purpose, and stay so.
    for (const char* key : {"coins", "levels", "sound"})
        EXPECT_EQ(main.count(key), 1u) << key;
}

}  // namespace
