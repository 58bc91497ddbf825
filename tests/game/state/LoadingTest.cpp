// The splash, the two loading screens and their hand-offs, on a scene manager with a small
// build of throwaway scenes.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GameEnumsManager.h"
#include "game/state/Loading.h"
#include "game/state/LoadingPage.h"
#include "game/state/StaticVariables.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/Words.h"

namespace {

using game::GameEnumsManager;
using game::Loading;
using game::LoadingPage;
using game::StaticVariables;

// Drives the splash and the two loading screens through scene loads in simulated time, and checks
// their label arithmetic without a scene. The fixture registers the JSON scenes below as throwaway
// assets and installs a scene manager with a four-name build list. A test sets a static hand-off
// field, loads a screen, steps frames with run(), then reads the active scene and the percent
// label. Those fields outlive a world, so the fixture resets them before and after a test.
constexpr float kFrame = 1.0f / 30.0f;

// The ref is an object path, and component picks which component of that object the field
// receives. The Text is authored without words, so it reads as "" until Loading writes to it.
constexpr const char* kLoadingNew = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Loader", "components": [{"type": "Loading",
    "fields": {"_goLoadingText": {"ref": "Canvas/Percent", "component": "Text"}}}]}]})";

constexpr const char* kLoadingScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Loader", "components": [{"type": "LoadingPage",
    "fields": {"_ProgressBarSlider": {"ref": "Canvas/Bar", "component": "Image"},
               "txt_Loading": {"ref": "Canvas/Percent", "component": "Text"}}}]}]})";

// The splash test brackets this 1.5 s delay with runs ending at about 1.4 s and 1.6 s, so a new
// delay needs new run lengths there.
constexpr const char* kSplash = R"({"objects": [
  {"name": "Splash", "components": [{"type": "SplashIntroScene",
    "fields": {"nextSceneName": "Level", "timeToLoadNextScene": 1.5}}]},
  {"name": "Keeper", "components": [{"type": "PersistAcrossScenes"}]}]})";

struct Flow : testing::Test {
    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the scene manager works from this object's root.
    scene_test::TempAssets assets;
    engine::World world;
    engine::SceneManager* scenes = nullptr;

    Flow() {
        app::registerAllComponents();
        world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
        engine::Audio::install(world, engine::AudioBackend::Silent);
        assets.scene("Loading_New", kLoadingNew);
        assets.scene("LoadingScene", kLoadingScene);
        assets.scene("Splash", kSplash);
        assets.scene("Level", R"({"objects": [{"name": "LevelRoot"}]})");
        scenes = &engine::SceneManager::install(world, assets.root());
        // Neither default target, "MenuScene" nor "Load_Scene", is on this list, so a test that
        // expects to reach "Level" has to set its hand-off field first.
        scenes->setBuildList({"Splash", "Loading_New", "LoadingScene", "Level"});
        GameEnumsManager::_SceneToLoad = "MenuScene";
        StaticVariables::LoadScene = "Load_Scene";
    }
    ~Flow() override {
        GameEnumsManager::_SceneToLoad = "MenuScene";
        StaticVariables::LoadScene = "Load_Scene";
    }

    // Steps whole frames until the summed time reaches the given length, so a length between two
    // frames is rounded up. run(kFrame) makes exactly one step: 0 is below kFrame, the next t is
    // not. Successive calls add up, because the world carries on from where it stood.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            world.step(kFrame);
    }
    // Looks the canvas up afresh on each call, since a scene load replaces the objects and a kept
    // pointer would dangle. A missing canvas or label comes back as a marker string, which shows
    // up in the failed comparison.
    std::string text(const char* path) {
        engine::GameObject* root = nullptr;
        world.forEachObject([&](engine::GameObject& o) {
            if (root == nullptr && o.name() == "Canvas") root = &o;
        });
        if (root == nullptr) return "<no canvas>";
        engine::GameObject* label = root->findChild(path);
        return label != nullptr ? label->getComponent<engine::Text>()->text : "<no label>";
    }
};

TEST(LoadingLabels, ShowTheProgressAsPercent) {
    engine::World world;
    test_support::installGameWords(world);
    struct Case {
        float progress;
        const char* loadingNew;
        float fill;
        const char* loadingScene;
    };
    // Loading's label fits progress / 0.9 as a percentage: 0.45 gives 50%, 0.3 gives 33%, and 1.0
    // gives 111% because nothing caps it. LoadingPage's fill fits progress + 0.1 capped at 1: 0.45
    // gives 0.55, while 0.9 and 1.0 both give a full bar.
    const Case cases[] = {
        {0.0f, "0%", 0.1f, "Loading 10 %"},    {0.45f, "50%", 0.55f, "Loading 55 %"},
        {0.3f, "33%", 0.4f, "Loading 40 %"},   {0.9f, "100%", 1.0f, "Loading 100 %"},
        {1.0f, "111%", 1.0f, "Loading 100 %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Loading::labelFor(c.progress), c.loadingNew) << c.progress;
        EXPECT_FLOAT_EQ(LoadingPage::fillFor(c.progress), c.fill) << c.progress;
        EXPECT_EQ(LoadingPage::labelFor(LoadingPage::fillFor(c.progress)), c.loadingScene)
            << c.progress;
    }
}

TEST_F(Flow, SplashLoadsItsNextSceneAndKeptObjectsSurvive) {
    ASSERT_TRUE(scenes->loadNow("Splash"));
    run(1.4f);
    EXPECT_EQ(scenes->activeScene(), "Splash");
    run(0.2f);
    EXPECT_EQ(scenes->activeScene(), "Level");
    int keepers = 0;
    // The comparison adds 1 or 0, so a total of 1 rules out both a lost Keeper and a second copy.
    world.forEachObject([&](engine::GameObject& o) { keepers += o.name() == "Keeper"; });
    EXPECT_EQ(keepers, 1);
}

TEST_F(Flow, LoadingNewWaitsThenLoadsTheHandedOverTarget) {
    GameEnumsManager::_SceneToLoad = "Level";
    ASSERT_TRUE(scenes->loadNow("Loading_New"));
    // With the next run this places the load between 1.9 s and 2.9 s after entry, without pinning
    // the exact frame.
    run(1.9f);
    EXPECT_EQ(scenes->activeScene(), "Loading_New");
    EXPECT_EQ(text("Percent"), "");  // nothing shown before the load starts
    run(1.0f);
    EXPECT_EQ(scenes->activeScene(), "Level");

    // The hand-off keeps its value: entering again without setting it goes to the same place.
    ASSERT_TRUE(scenes->loadNow("Loading_New"));
    run(3.0f);
    EXPECT_EQ(scenes->activeScene(), "Level");
}

TEST_F(Flow, LoadingNewWithoutATargetStaysUp) {
    // Nobody set the target: its default names no scene of the build, so the load is refused.
    ASSERT_TRUE(scenes->loadNow("Loading_New"));
    // Well past the 2.9 s by which a valid target has loaded in the test above, so a load that is
    // merely late would be caught here.
    run(4.0f);
    EXPECT_EQ(GameEnumsManager::_SceneToLoad, "MenuScene");
    EXPECT_EQ(scenes->activeScene(), "Loading_New");
    EXPECT_EQ(text("Percent"), "");
}

TEST_F(Flow, LoadingSceneSilencesTheGameAndLoadsItsTarget) {
    engine::Audio::of(world).setMasterVolume(1.0f);
    StaticVariables::LoadScene = "Level";
    ASSERT_TRUE(scenes->loadNow("LoadingScene"));
    // Read before any frame is stepped: the volume has to drop during the load itself, not on a
    // later update.
    EXPECT_EQ(engine::Audio::of(world).masterVolume(), 0.0f);
    run(kFrame);
    // After one frame the label is a bare "0 %", with a space and without the "Loading" prefix
    // that labelFor() produces.
    EXPECT_EQ(text("Percent"), "0 %");
    run(3.0f);
    EXPECT_EQ(scenes->activeScene(), "Level");
    EXPECT_EQ(engine::Audio::of(world).masterVolume(), 0.0f);  // until a sound toggle says else
}

TEST_F(Flow, LoadingSceneWithAnEmptyTargetStaysAtZero) {
    StaticVariables::LoadScene = "";
    ASSERT_TRUE(scenes->loadNow("LoadingScene"));
    run(4.0f);
    EXPECT_EQ(scenes->activeScene(), "LoadingScene");
    EXPECT_EQ(text("Percent"), "0 %");
}

}  // namespace
