// The settings page as the menu shows it: each control stores its preference, shows what it
// stored and puts it in force at once; values that a damaged store holds read as allowed ones.

#include "game/screens/SettingsPage.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/audio/Audio.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/PlayerSettings.h"
#include "game/state/Scenes.h"
#include "tests/support/Assets.h"

namespace {

namespace settings = game::settings;
// One step of this length is a single frame at 60 per second. The tests advance the world by it
// only where a scene or a tapped button needs a frame to act.
constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own world and an empty in-memory store, so nothing stored by one test reaches
// the next. The destructor resets the run values because they live outside the world and would
// otherwise carry over.
struct SettingsMenu : testing::Test {
    engine::World world;
    engine::Prefs* prefs = nullptr;
    engine::SceneManager* scenes = nullptr;

    SettingsMenu() {
        app::registerAllComponents();
        app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
        // The store was moved into the world's services, so the fixture borrows it back from
        // there. The pointer is good only as long as the world.
        prefs = world.services().find<engine::Prefs>();
        scenes = &engine::SceneManager::install(world, test_support::gameAssets());
        scenes->loadBuildList();
    }
    ~SettingsMenu() override { game::resetRunValues(); }

    // The doctor flag is set before the scene loads, so the menu finds it on its first frame. A
    // failed assertion here ends only this helper; the calling test runs on.
    void openMenu() {
        game::GameEnumsManager::ShowDoctor(1);
        ASSERT_TRUE(scenes->loadNow(game::scenes::kMenu));
        world.step(kFrame);
    }
    // Looks an object up by bare name, not by path. The walk has no early exit, so the null check
    // is what keeps the first match when several objects share a name. Gives null when there is
    // none.
    engine::GameObject* find(const std::string& name) const {
        engine::GameObject* found = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            if (found == nullptr && o.name() == name) found = &o;
        });
        return found;
    }
    // As a tap would: a button on a hidden page does nothing.
    void tap(const std::string& name) {
        engine::GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        // Checks the whole chain of parents, not just the button's own switch: a button on a
        // closed page fails here instead of being clicked unseen.
        ASSERT_TRUE(o->activeInHierarchy()) << name << " is not shown";
        o->getComponent<engine::Button>()->click();
        world.step(kFrame);
    }
    std::string text(const std::string& name) const {
        engine::GameObject* o = find(name);
        return o != nullptr ? o->getComponent<engine::Text>()->text : "<none>";
    }
    // The name must belong to an existing object with a scrollbar, as neither lookup is checked.
    engine::Scrollbar& slider(const std::string& name) const {
        return *find(name)->getComponent<engine::Scrollbar>();
    }
};

// The taps follow the player's path, and their order matters: OpenSettings must already be showing
// when it is tapped. The first texts read are the defaults of an empty store.
TEST_F(SettingsMenu, EachControlStoresShowsAndAppliesItsSettingAtOnce) {
    openMenu();
    tap("SettingsBtn");
    tap("OpenSettings");
    EXPECT_TRUE(find("GameSettingsPage")->activeInHierarchy());
    EXPECT_FALSE(find("SettingPage")->activeInHierarchy());
    EXPECT_EQ(text("InvertAimBtn"), "Invert vertical aim: Off");
    EXPECT_EQ(text("SensitivityValue"), "1.00x");

    tap("InvertAimBtn");
    EXPECT_EQ(prefs->getString(settings::kInvertAimKey, ""), "true");
    EXPECT_EQ(text("InvertAimBtn"), "Invert vertical aim: On");
    tap("LeftHandedBtn");
    EXPECT_EQ(prefs->getString(settings::kLeftHandedKey, ""), "true");
    EXPECT_EQ(text("LeftHandedBtn"), "Left-handed: On");

    // Four crosshair colours, round and round.
    for (const char* name : {"Green", "Red", "Yellow", "White"}) {
        // The cycle starts from White, index 0, so the first tap gives Green and the fourth comes
        // back to White. The fallback of -1 below tells a stored 0 from a key that was never
        // written.
        tap("CrosshairBtn");
        EXPECT_EQ(text("CrosshairBtn"), std::string("Crosshair: ") + name);
    }
    EXPECT_EQ(prefs->getInt(settings::kCrosshairKey, -1), 0);

    // The slider's ends are 0.25x and 3x.
    slider("SensitivitySlider").setValue(1.0f);
    // No frame is stepped after moving a slider, so the store and the label must change within
    // setValue itself.
    EXPECT_FLOAT_EQ(prefs->getFloat(settings::kAimSensitivityKey, 0.0f), 3.0f);
    EXPECT_EQ(text("SensitivityValue"), "3.00x");
    slider("SensitivitySlider").setValue(0.0f);
    EXPECT_FLOAT_EQ(settings::aimSensitivity(), 0.25f);

    // The two volumes reach their channels of the sound output at once; the master volume (the
    // sound toggle's) is left alone.
    const engine::Audio& audio = engine::Audio::of(world);
    // The two sliders get different values, so crossed channels would show up.
    slider("MusicSlider").setValue(0.5f);
    slider("EffectsSlider").setValue(0.2f);
    EXPECT_FLOAT_EQ(audio.channelVolume(engine::AudioChannel::Music), 0.5f);
    EXPECT_FLOAT_EQ(audio.channelVolume(engine::AudioChannel::Effects), 0.2f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_EQ(text("MusicValue"), "50 %");
    EXPECT_EQ(text("EffectsValue"), "20 %");

    // Taken once by reference and read again after each tap, so the checks see changes made to the
    // live display settings.
    const auto& display = world.services().get<engine::DisplaySettings>();
    // One full round of both buttons from their defaults of 100 % and 60: 75, 50, 100 and 30,
    // none, 60. A cap of 0 means none. The last row proves that both wrap around.
    const struct {
        int percent;
        int cap;
        const char* scaleText;
        const char* capText;
    } steps[] = {{75, 30, "Render scale: 75 %", "Frame cap: 30"},
                 {50, 0, "Render scale: 50 %", "Frame cap: none"},
                 {100, 60, "Render scale: 100 %", "Frame cap: 60"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.scaleText);
        tap("RenderScaleBtn");
        tap("FrameCapBtn");
        EXPECT_EQ(prefs->getInt(settings::kRenderScaleKey, -1), s.percent);
        EXPECT_FLOAT_EQ(display.renderScale, static_cast<float>(s.percent) / 100.0f);
        EXPECT_EQ(display.frameCap, s.cap);
        EXPECT_EQ(text("RenderScaleBtn"), s.scaleText);
        EXPECT_EQ(text("FrameCapBtn"), s.capText);
    }

    tap("SettingsBackBtn");
    EXPECT_FALSE(find("GameSettingsPage")->activeInHierarchy());
    EXPECT_TRUE(find("SettingPage")->activeInHierarchy());

    // Opened again (as at the next start), the page shows what is stored.
    tap("OpenSettings");
    EXPECT_EQ(text("InvertAimBtn"), "Invert vertical aim: On");
    EXPECT_EQ(text("MusicValue"), "50 %");
    EXPECT_FLOAT_EQ(slider("MusicSlider").value, 0.5f);
    EXPECT_FLOAT_EQ(prefs->getFloat(settings::kMusicVolumeKey, 0.0f), 0.5f)
        << "opening writes nothing";
}

// Needs no scene, since the getters read the store directly. Numbers beyond a continuous range go
// to the nearest end: 40 becomes 3 and -2 becomes 0. Values with no nearest end or not among the
// choices fall back to the default: NaN gives full volume, crosshair 9 gives 0, and scale 10 gives
// 100 rather than the closer 50.
TEST_F(SettingsMenu, StoredValuesOutOfRangeReadAsAllowedOnes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    prefs->setFloat(settings::kAimSensitivityKey, 40.0f);
    prefs->setFloat(settings::kMusicVolumeKey, -2.0f);
    prefs->setFloat(settings::kEffectsVolumeKey, nan);
    prefs->setInt(settings::kCrosshairKey, 9);
    prefs->setInt(settings::kRenderScaleKey, 10);
    prefs->setString(settings::kFrameCapKey, "fast");
    prefs->setString(settings::kLeftHandedKey, "yes");
    EXPECT_FLOAT_EQ(settings::aimSensitivity(), 3.0f);
    EXPECT_FLOAT_EQ(settings::musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(settings::effectsVolume(), 1.0f);
    EXPECT_EQ(settings::crosshairColour(), 0);
    EXPECT_EQ(settings::renderScale(), 100);
    EXPECT_EQ(settings::frameCap(), 60);
    EXPECT_FALSE(settings::leftHanded());

    // The low end of the same clamp: a stored zero would otherwise stop the aim from moving at
    // all.
    prefs->setFloat(settings::kAimSensitivityKey, 0.0f);
    EXPECT_FLOAT_EQ(settings::aimSensitivity(), 0.25f);
}

}  // namespace
