/*
 * Covers sound files on their way into the engine: decoding to 16-bit samples, refusing what is
 * unreadable or too large, writing a WAV, and loading a clip named in a scene. The tests make
 * their own files in a temporary folder, writing tones and then damaging some of them. Loading a
 * file directly reports failure as a null clip with an error text, while a scene load turns the
 * same failure into a logged warning and a source without a clip.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"

namespace {

using audio_test::TempDir;
using audio_test::writeTone;

// One file to write with libsndfile and what decoding it should give. The format combines a
// container flag with a sample encoding flag.
struct FileCase {
    const char* file;
    int format;
    int rate;
    int channels;
    double seconds;
    int expectChannels;  // more than two are mixed down to mono
};

TEST(AudioClipTest, DecodesWavAndOggFiles) {
    const FileCase cases[] = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.5, 1},
        {"stereoFloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, 1.0, 2},
        {"quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 4, 0.25, 1},
        {"music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 0.75, 2},
    };
    TempDir dir;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        writeTone(dir.newFile(c.file), c.format, c.rate, c.channels, c.seconds);
        std::string error;
        auto clip = engine::AudioClip::loadFile(dir.newFile(c.file), error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->channels(), c.expectChannels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        // The length must match for each rate and for both containers, so it has to be counted in
        // frames and not in single samples, which would double it for stereo.
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
        EXPECT_EQ(clip->name(), std::filesystem::path(c.file).stem().string());
        // The tone is at half scale: the decoded samples keep their level.
        int peak = 0;
        for (std::int16_t s : clip->samples())
            peak = std::max(peak, std::abs(int(s)));
        // Half of the 16-bit full scale of 32768 is 16384. The margin of about 7 percent leaves
        // room for lossy Vorbis. The four-channel file must meet the same level after it is mixed
        // down to mono.
        EXPECT_NEAR(peak, 16384, 1200);
    }
}

TEST(AudioClipTest, UnreadableFilesAreErrorsNotCrashes) {
    TempDir dir;
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(dir.newFile("garbage.wav")) << "this is not a sound file at all, just some words";
    std::ofstream(dir.newFile("empty.ogg"));
    // A proper WAV with a duration of zero: a valid header isn't enough, a clip needs samples. The
    // file missing.wav in the list below is never written.
    writeTone(dir.newFile("silence.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.0);
    for (const char* file : {"garbage.wav", "empty.ogg", "silence.wav", "missing.wav"}) {
        SCOPED_TRACE(file);
        std::string error;
        EXPECT_EQ(engine::AudioClip::loadFile(dir.newFile(file), error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioClipTest, DamagedAndOversizedFilesAreBoundedNotTrusted) {
    TempDir dir;
    const int ogg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    const int wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    writeTone(dir.newFile("cut.ogg"), ogg, 44100, 2, 3.0);
    audio_test::damageOgg(dir.newFile("cut.ogg"), audio_test::OggDamage::Cut);
    writeTone(dir.newFile("lost.ogg"), ogg, 44100, 2, 1.0);
    audio_test::damageOgg(dir.newFile("lost.ogg"), audio_test::OggDamage::PagesLost);
    // Each of these three breaks one limit and keeps within the others. The long file is one
    // second over, and its low rate of 8000 Hz keeps it to about 10 MB.
    writeTone(dir.newFile("long.wav"), wav, 8000, 1, engine::AudioClip::kMaxSeconds + 1.0);
    // One channel over the limit. The error expected below says 17, so 16 channels are still
    // accepted.
    writeTone(dir.newFile("choir.wav"), wav, 8000, engine::AudioClip::kMaxFileChannels + 1, 0.01);
    writeTone(dir.newFile("fast.wav"), wav, 192000, 1, 0.01);

    // What is there of a cut-off file is played (every page but the last).
    std::string error;
    auto cut = engine::AudioClip::loadFile(dir.newFile("cut.ogg"), error);
    ASSERT_NE(cut, nullptr) << error;
    // The exact length depends on where the lost page began, so just a range is checked: more than
    // 1 s survives, and no more than the 3 s written.
    EXPECT_GT(cut->length(), 1.0);
    EXPECT_LE(cut->length(), 3.0);

    // The error has to name the actual reason, not merely be present, so that each file is known
    // to fail on its own limit.
    const struct {
        const char* file;
        const char* error;
    } refused[] = {
        {"lost.ogg", "no readable samples"},
        {"long.wav", "longer than 10 minutes"},
        {"choir.wav", "17 channels"},
        {"fast.wav", "192000 Hz"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(engine::AudioClip::loadFile(dir.newFile(c.file), error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AudioClipTest, SavedWavReadsBackTheSameSamples) {
    TempDir dir;
    auto clip = audio_test::toneClip(0.1);
    std::string error;
    ASSERT_TRUE(clip->saveWav(dir.newFile("out.wav"), error)) << error;
    auto back = engine::AudioClip::loadFile(dir.newFile("out.wav"), error);
    ASSERT_NE(back, nullptr) << error;
    // Equality is exact because the samples are 16-bit integers and the saved WAV loses nothing. A
    // lossy or rescaled format would need a tolerance.
    EXPECT_EQ(back->samples(), clip->samples());
    EXPECT_EQ(back->sampleRate(), clip->sampleRate());
}

// A world with the silent audio backend and a scene manager that reads from the temporary folder.
// Tests write the scene with the clip path they want and then load it.
class AudioSceneTest : public testing::Test {
protected:
    AudioSceneTest() {
        // Registration and the audio service come before any scene load: the scene names
        // AudioSource as a string, and its clip starts playing during the load.
        engine::registerAudioComponents();
        engine::Audio::install(world, engine::AudioBackend::Silent);
        scenes.setBuildList({"Shots"});
        writeTone(dir.newFile("sounds/shot.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 0.2);
        std::ofstream(dir.newFile("sounds/broken.wav")) << "RIFF but nothing after it";
    }
    // Replaces the scene file on each call, so one test can load the same scene with several
    // clips. The fields leave play on awake at its default, which is on.
    void writeScene(const std::string& clip) {
        std::ofstream(dir.newFile("scenes/Shots.json")) << R"({"objects": [{"name": "Gun",
            "components": [{"type": "AudioSource", "fields": {"clip": ")"
                                                        << clip << R"(", "volume": 0.5}}]}]})";
    }

    // The scene manager is built from the world and the folder's path, so both must be declared
    // before it.
    TempDir dir;
    engine::World world;
    engine::SceneManager& scenes = engine::SceneManager::install(world, dir.path());
};

TEST_F(AudioSceneTest, SceneFieldLoadsTheClipAndPlaysOnAwake) {
    writeScene("sounds/shot.wav");
    // Tracing begins before the load, because the sound starts inside loadNow.
    audio_test::SoundTrace trace;
    ASSERT_TRUE(scenes.loadNow("Shots"));
    auto* source = world.find("Gun")->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_NEAR(source->clip()->length(), 0.2, 1e-6);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // A clip loaded through a scene is named by its path in the project, unlike one from loadFile,
    // which takes the bare file name.
    EXPECT_EQ(trace.take(), std::vector<std::string>{"started sounds/shot.wav Gun"});
}

TEST_F(AudioSceneTest, AClipThatCannotBeLoadedLeavesItsSourceSilentWithALoggedWarning) {
    // This file was a complete Ogg before its pages were removed, so it fails at a later stage
    // than the broken WAV, which has no more than the first word of a header.
    writeTone(dir.newFile("sounds/damaged.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 0.5);
    audio_test::damageOgg(dir.newFile("sounds/damaged.ogg"), audio_test::OggDamage::PagesLost);
    for (const char* clip : {"sounds/broken.wav", "sounds/missing.wav", "sounds/damaged.ogg"}) {
        SCOPED_TRACE(clip);
        writeScene(clip);
        engine::log::Capture capture;
        audio_test::SoundTrace trace;
        // A bad clip doesn't fail the scene: the load succeeds and the warning names the clip's
        // path.
        ASSERT_TRUE(scenes.loadNow("Shots"));
        EXPECT_TRUE(capture.contains(clip, engine::log::Level::Warning)) << capture.text();
        auto* source = world.find("Gun")->getComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->clip());
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume(), 0.5f);  // the rest of the object is built as authored
        // With no clip there is nothing to start, so play on awake doesn't leave a trace either.
        EXPECT_TRUE(trace.take().empty());
    }
}

}  // namespace
