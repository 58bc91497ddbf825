/*
 * Exercises AudioSource together with the Audio service that owns the playing voices. A source
 * starts voices, world steps of 1/60 s advance them, and a voice disappears when its clip has run
 * out or its source is stopped, deactivated or destroyed. Most tests use the silent backend, which
 * keeps time without output, and check states, voice counts and the trace of starts and stops. The
 * loopback tests read the mixed samples to check volumes.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace {

using audio_test::SoundTrace;
using audio_test::toneClip;
using engine::AudioSource;
using Lines = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;

// The largest absolute sample, so negative swings count too. An empty mix gives 0, the same as
// silence, so a test that relies on 0 should also know that something was mixed.
float peak(std::span<const float> mix) {
    float m = 0.0f;
    for (float s : mix)
        m = std::max(m, std::fabs(s));
    return m;
}

class AudioSourceTest : public testing::Test {
protected:
    // The backend is a parameter so that the loopback fixture can reuse the helpers. The service
    // is installed into the world, which is why the world is declared first.
    explicit AudioSourceTest(engine::AudioBackend backend = engine::AudioBackend::Silent)
        : audio(engine::Audio::install(world, backend)) {}

    // Play on awake is switched off before the clip is set, so a test hears nothing until it calls
    // play. The returned reference is valid as long as the object lives.
    AudioSource& source(const std::string& name, std::shared_ptr<const engine::AudioClip> clip) {
        auto& s = world.createObject(name).addComponent<AudioSource>();
        s.setPlayOnAwake(false);
        s.setClip(std::move(clip));
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.step(kFrame);
    }

    engine::World world;
    engine::Audio& audio;
};

TEST_F(AudioSourceTest, PlayingEndsWhenTheClipWouldHaveEndedAtItsPitch) {
    struct Case {
        double length;
        float pitch;
        int frames;  // of 1/60 s until it ends
    };
    // The frame count is length / pitch * 60: 1 s at pitch 2 and 0.25 s at pitch 0.5 both last 0.5
    // s, or 30 frames. The source must still play one frame before that.
    const Case cases[] = {{0.5, 1.0f, 30}, {1.0, 2.0f, 30}, {0.25, 0.5f, 30}, {1.0, 1.0f, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s at pitch " << c.pitch);
        AudioSource& s = source("Player", toneClip(c.length));
        s.setPitch(c.pitch);
        s.play();
        EXPECT_TRUE(s.isPlaying());
        frames(c.frames - 1);
        EXPECT_TRUE(s.isPlaying());
        frames(1);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(audio.voiceCount(), 0u);
        // Removes the source at once, so the next case starts with an empty world.
        world.destroyImmediate(s.gameObject());
    }
}

TEST_F(AudioSourceTest, RealTimeRulesNotTheTimeScaleAndPauseHolds) {
    AudioSource& s = source("Player", toneClip(0.5));
    world.time().timeScale = 0.0f;
    s.play();
    frames(30);
    EXPECT_FALSE(s.isPlaying()) << "a time scale of 0 does not hold sound";

    world.time().timeScale = 1.0f;
    s.play();
    // 10 of the 30 frames are played before the pause. The 100 paused frames don't count, so 20
    // remain: still playing after 19, ended after one more.
    frames(10);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    frames(100);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    frames(19);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource& s = source("Music", toneClip(0.25));
    s.setLoop(true);
    s.play();
    frames(100);
    EXPECT_TRUE(s.isPlaying());
    // The position is that within the current round, not the total time played.
    EXPECT_LT(s.time(), 0.25);
    // Turning the loop off lets the round in progress finish.
    s.setLoop(false);
    // A round is 15 frames, and 100 frames leave the source 10 frames into its seventh. Five more
    // finish it; 16 would be enough from any point in a round.
    frames(16);
    EXPECT_FALSE(s.isPlaying());

    s.setLoop(true);
    s.play();
    frames(5);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayOverTheClipAndCountAsPlaying) {
    AudioSource& s = source("Gun", toneClip(0.2, "ready"));
    // Takes the clip away again: one-shots bring their own clip and play without one on the
    // source.
    s.setClip(std::shared_ptr<const engine::AudioClip>());
    s.playOneShot(toneClip(0.5, "shot"));
    s.playOneShot(toneClip(0.25, "shell"), 0.5f);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 2u);
    // 15 frames are 0.25 s, the whole of the shell but half of the shot, so one voice is left and
    // the source still counts as playing.
    frames(15);
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_TRUE(s.isPlaying());
    // Stop ends one-shots as well as the source's own clip.
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0u);

    // Without a clip play() has nothing to start.
    engine::log::Capture capture;
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(capture.contains("no clip", engine::log::Level::Warning));
}

TEST_F(AudioSourceTest, EveryStartAndStopIsTraced) {
    SoundTrace trace;
    AudioSource& s = source("Menu", toneClip(0.1, "click"));
    s.play();
    s.play();  // a restart ends the sound in progress first
    // 0.1 s is 6 frames, so the click ends by itself. A natural end is traced as a stop, just like
    // an explicit one.
    frames(6);
    s.playOneShot(toneClip(1.0, "shot"));
    s.stop();
    s.stop();  // nothing left to stop
    // Starts and stops come in pairs. The second stop adds no line, because it found no voice to
    // end.
    EXPECT_EQ(trace.take(),
              (Lines{"started click Menu", "stopped click Menu", "started click Menu",
                     "stopped click Menu", "started shot Menu", "stopped shot Menu"}));
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsSounds) {
    SoundTrace trace;
    AudioSource& a = source("A", toneClip(1.0, "hum"));
    AudioSource& b = source("B", toneClip(1.0, "hum"));
    // Has no effect on the play below; it matters when the object is activated again later.
    a.setPlayOnAwake(true);
    a.play();
    b.play();
    b.playOneShot(toneClip(1.0, "shot"));
    // Taking the trace also empties it, so the next check sees just what deactivation caused.
    trace.take();

    a.gameObject().setActive(false);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(trace.take(), Lines{"stopped hum A"});
    engine::log::Capture capture;
    // An inactive object can't start a sound, and the refusal is logged.
    a.play();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(capture.contains("inactive", engine::log::Level::Warning));
    // Coming back plays the clip again when it plays on awake.
    a.gameObject().setActive(true);
    EXPECT_TRUE(a.isPlaying());
    trace.take();

    world.destroy(b.gameObject());
    // The frame lets the requested destruction take effect before the trace is read. Both the clip
    // and the one-shot of B must end with it.
    frames(1);
    EXPECT_EQ(trace.take(), (Lines{"stopped hum B", "stopped shot B"}));
    // The voice left is that of A, restarted when its object came back.
    EXPECT_EQ(audio.voiceCount(), 1u);
}

TEST_F(AudioSourceTest, VolumeAndMuteReachWhatPlays) {
    // Checked on the mix: see the loopback tests. Here: nothing breaks and state is kept.
    AudioSource& s = source("S", toneClip(1.0));
    s.setVolume(3.0f);
    // Volume is limited to 1, so asking for 3 doesn't amplify.
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.play();
    s.setMute(true);
    s.setVolume(0.2f);
    EXPECT_TRUE(s.isPlaying()) << "a muted source keeps time";
    EXPECT_TRUE(s.mute());
}

// No Audio is installed in this world. Play and one-shots must then do nothing, and stepping the
// world must still work.
TEST(AudioServiceTest, WithoutTheServiceSourcesStaySilent) {
    engine::World world;
    auto& s = world.createObject("Lonely").addComponent<AudioSource>();
    s.setClip(toneClip(0.5));
    s.play();
    s.playOneShot(toneClip(0.5));
    EXPECT_FALSE(s.isPlaying());
    world.step(kFrame);
}

class LoopbackTest : public AudioSourceTest {
protected:
    LoopbackTest() : AudioSourceTest(engine::AudioBackend::Loopback) {}
};

TEST_F(LoopbackTest, MasterVolumeZeroSilencesTheMix) {
    ASSERT_EQ(audio.backend(), engine::AudioBackend::Loopback);
    AudioSource& s = source("Music", toneClip(1.0));
    s.setLoop(true);
    audio.setMasterVolume(0.0f);
    s.play();
    for (int i = 0; i < 3; ++i) {
        frames(1);
        // 44100 / 60 is 735 samples for each of the two channels. Checking the size first makes
        // sure that the silence below is a real mix of zeros and not an empty one.
        ASSERT_EQ(audio.lastMix().size(), 2u * 735u);  // a stereo frame's worth at 44.1 kHz
        EXPECT_EQ(peak(audio.lastMix()), 0.0f) << "frame " << i;
    }
    // Zero volume mutes the voice but doesn't end it, so the sound is there when the volume comes
    // back.
    EXPECT_TRUE(s.isPlaying());

    audio.setMasterVolume(1.0f);
    // Two frames are run after each change, so the last mix holds samples from after it.
    frames(2);
    EXPECT_GT(peak(audio.lastMix()), 0.1f);

    // A muted source is silent, a quiet one quieter.
    s.setMute(true);
    frames(2);
    EXPECT_EQ(peak(audio.lastMix()), 0.0f);
    s.setMute(false);
    frames(2);
    const float loud = peak(audio.lastMix());
    s.setVolume(0.25f);
    frames(2);
    // Volume scales the samples linearly: a quarter of the volume gives a quarter of the peak,
    // within 5 percent of the loud one.
    EXPECT_NEAR(peak(audio.lastMix()), loud * 0.25f, loud * 0.05f);
}

// The player's music and effects volumes: each channel scales only its own sources, at once for
// what plays and for what starts later, and the master volume still mutes both.
TEST_F(LoopbackTest, ChannelVolumesScaleOnlyTheirOwnSources) {
    AudioSource& music = source("Music", toneClip(2.0));
    music.setChannel(engine::AudioChannel::Music);
    music.setLoop(true);
    // No channel is set here; the checks below rely on a new source belonging to Effects.
    AudioSource& shot = source("Shot", toneClip(2.0));
    music.play();
    frames(2);
    const float loud = peak(audio.lastMix());
    ASSERT_GT(loud, 0.1f);

    audio.setChannelVolume(engine::AudioChannel::Music, 0.25f);
    frames(2);
    EXPECT_NEAR(peak(audio.lastMix()), loud * 0.25f, loud * 0.05f) << "a playing voice follows";
    audio.setChannelVolume(engine::AudioChannel::Music, 0.0f);
    frames(2);
    EXPECT_EQ(peak(audio.lastMix()), 0.0f);

    // Music is at 0 but still looping, so what is heard now is the shot alone, at the same level
    // as the music had.
    shot.play();
    frames(2);
    EXPECT_NEAR(peak(audio.lastMix()), loud, loud * 0.05f) << "effects keep their volume";
    audio.setChannelVolume(engine::AudioChannel::Effects, 0.5f);
    // Playing again replaces the voice in progress, so the halved level is checked on one that
    // started after the change.
    shot.play();
    frames(2);
    EXPECT_NEAR(peak(audio.lastMix()), loud * 0.5f, loud * 0.05f) << "a new voice starts scaled";

    // Both channels are turned up first, so the silence that follows can come from the master
    // volume alone.
    audio.setChannelVolume(engine::AudioChannel::Music, 1.0f);
    audio.setChannelVolume(engine::AudioChannel::Effects, 1.0f);
    audio.setMasterVolume(0.0f);
    frames(2);
    EXPECT_EQ(peak(audio.lastMix()), 0.0f) << "the sound toggle mutes both";
    // The master volume is applied on top and leaves the stored channel volumes as they were.
    EXPECT_EQ(audio.channelVolume(engine::AudioChannel::Music), 1.0f);
}

TEST_F(LoopbackTest, MixFallsSilentWhenTheClipEnds) {
    AudioSource& s = source("Shot", toneClip(0.1));
    s.play();
    frames(1);
    EXPECT_GT(peak(audio.lastMix()), 0.1f);
    // The clip lasts 6 frames and this makes 7. One more frame is then mixed wholly after the end,
    // with no tail of the tone in it.
    frames(6);
    EXPECT_FALSE(s.isPlaying());
    frames(1);
    EXPECT_EQ(peak(audio.lastMix()), 0.0f);
}

}  // namespace
