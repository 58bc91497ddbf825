// The one sound player: it survives scene loads, later copies remove themselves, a sounding
// source is never cut by a second play, and StopAll spares the typewriter.

#include "game/state/SoundManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/AssetLibrary.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/Assets.h"

namespace {

using engine::AudioSource;
using game::SoundManager;

constexpr float kFrame = 0.03f;
constexpr SoundManager::Source kSources[] = {
    &SoundManager::Sound_Menu, &SoundManager::Sound_Button, &SoundManager::Sound_InGameBG,
    &SoundManager::Sound_LC,   &SoundManager::Sound_LF,     &SoundManager::Sound_TypeWriter};

// The shipped player prefab in a world with silent audio, as the first scene would hold it.
struct FirstScene {
    engine::World world;
    engine::Audio& audio = engine::Audio::install(world, engine::AudioBackend::Silent);
    engine::AssetLibrary assets{world, test_support::gameAssets()};
    SoundManager* player = nullptr;

    FirstScene() {
        app::registerAllComponents();
        player = spawn().getComponent<SoundManager>();
    }
    engine::GameObject& spawn() {
        std::string error;
        engine::GameObject* prefab = assets.prefab("SoundManager", error);
        EXPECT_NE(prefab, nullptr) << error;
        return world.instantiate(*prefab);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }
    std::vector<std::string> playing() const {
        std::vector<std::string> out;
        for (SoundManager::Source s : kSources) {
            AudioSource* source = (player->*s).get();
            if (source != nullptr && source->isPlaying())
                out.push_back(source->gameObject().name());
        }
        return out;
    }
    void playAll() {
        for (SoundManager::Source s : kSources)
            player->PlaySound(player->*s);
    }
};

TEST(SoundManager, FirstPlayerSurvivesAndLaterCopiesRemoveThemselves) {
    {
        FirstScene s;
        ASSERT_NE(s.player, nullptr);
        EXPECT_TRUE(SoundManager::Is_Created);
        EXPECT_EQ(SoundManager::instance.get(), s.player);
        EXPECT_TRUE(s.player->gameObject().isPersistent());

        s.world.unloadSceneObjects();
        ASSERT_TRUE(SoundManager::instance);
        engine::log::Capture capture;
        engine::Handle<engine::GameObject> copy(&s.spawn());
        s.frames(1);
        EXPECT_FALSE(copy);
        EXPECT_TRUE(capture.contains("Object Destroyed"));
        EXPECT_EQ(SoundManager::instance.get(), s.player);
        EXPECT_TRUE(SoundManager::Is_Created);
        // The survivor's sources came through the scene change with it.
        s.player->PlaySound(s.player->Sound_Menu);
        EXPECT_TRUE(s.player->Sound_Menu->isPlaying());
    }
    // The world's end frees the place, so the next run (or test) starts clean.
    EXPECT_FALSE(SoundManager::Is_Created);
    EXPECT_FALSE(SoundManager::instance);
}

TEST(SoundManager, PrefabWiresEachSourceToItsClipSilentUntilAsked) {
    FirstScene s;
    const struct {
        SoundManager::Source source;
        const char* clip;
        bool loop;
    } cases[] = {
        {&SoundManager::Sound_Menu, "sounds/menu_music.wav", true},
        {&SoundManager::Sound_Button, "sounds/button_click.wav", false},
        {&SoundManager::Sound_InGameBG, "sounds/game_music.wav", true},
        {&SoundManager::Sound_LC, "sounds/level_complete.wav", false},
        {&SoundManager::Sound_LF, "sounds/level_fail.wav", false},
        {&SoundManager::Sound_TypeWriter, "sounds/typewriter_tick.wav", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        AudioSource* source = (s.player->*c.source).get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip().path, c.clip);
        EXPECT_TRUE(source->clip());
        EXPECT_EQ(source->loop(), c.loop);
        EXPECT_FALSE(source->isPlaying());
    }
    s.frames(2);
    EXPECT_TRUE(s.playing().empty());
}

TEST(SoundManager, PlayingASourceThatSoundsDoesNotRestartIt) {
    FirstScene s;
    audio_test::SoundTrace trace;
    AudioSource& click = *s.player->Sound_Button;  // 0.07 s long
    s.player->PlayButtonSound();
    s.frames(1);
    const double before = click.time();
    EXPECT_GT(before, 0.0);
    s.player->PlayButtonSound();
    EXPECT_EQ(click.time(), before);
    s.frames(1);
    EXPECT_GT(click.time(), before);
    // A restart at the second press would still be sounding now.
    s.frames(1);
    EXPECT_FALSE(click.isPlaying());
    EXPECT_EQ(trace.take(), (std::vector<std::string>{"started sounds/button_click.wav Button",
                                                      "stopped sounds/button_click.wav Button"}));
}

TEST(SoundManager, StopAllSparesTheTypewriter) {
    FirstScene s;
    s.playAll();
    s.frames(1);
    s.player->StopAll();
    EXPECT_EQ(s.playing(), std::vector<std::string>{"TypeWriter"});
    s.player->StopSound(s.player->Sound_TypeWriter);
    EXPECT_TRUE(s.playing().empty());
}

TEST(SoundManager, ScreenMusicStartsOverAndStopsTheRest) {
    FirstScene s;
    s.playAll();
    s.frames(20);
    ASSERT_GT(s.player->Sound_Menu->time(), 0.5);

    // The level selection after the main menu: the shared menu music starts from its beginning.
    SoundManager::playMusicIfPresent(&SoundManager::Sound_Menu);
    EXPECT_EQ(s.playing(), (std::vector<std::string>{"Menu", "TypeWriter"}));
    EXPECT_EQ(s.player->Sound_Menu->time(), 0.0);

    SoundManager::stopIfPresent(&SoundManager::Sound_TypeWriter);
    SoundManager::playIfPresent(&SoundManager::Sound_LC);
    SoundManager::clickIfPresent();
    EXPECT_EQ(s.playing(), (std::vector<std::string>{"Menu", "Button", "LevelComplete"}));
}

TEST(SoundManager, HelpersDoNothingWithoutAPlayer) {
    engine::World world;
    engine::Audio& audio = engine::Audio::install(world, engine::AudioBackend::Silent);
    ASSERT_FALSE(SoundManager::instance);
    SoundManager::clickIfPresent();
    SoundManager::playIfPresent(&SoundManager::Sound_Menu);
    SoundManager::stopIfPresent(&SoundManager::Sound_Menu);
    SoundManager::playMusicIfPresent(&SoundManager::Sound_InGameBG);
    EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST(SoundManager, ASourceWithoutItsClipStaysSilentAndTheOthersPlay) {
    FirstScene s;
    // What a source authored with "clip": null holds: a missing clip file, by contrast, fails
    // the whole prefab with a logged error, and screens then find no player at all.
    s.player->Sound_LC->setClip(engine::AssetRef<engine::AudioClip>{});
    s.player->Sound_LF.reset();  // a field left unwired is harmless too
    engine::log::Capture capture;
    s.playAll();
    EXPECT_TRUE(capture.contains("LevelComplete", engine::log::Level::Warning)) << capture.text();
    EXPECT_EQ(s.playing(), (std::vector<std::string>{"Menu", "Button", "InGameBG", "TypeWriter"}));
}

}  // namespace
