// Game sounds under an advert: suspended audio is silent and holds every voice where it was;
// lifting the suspension lets them go on, except one the game had paused itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace {

float peak(std::span<const float> mix) {
    float m = 0.0f;
    for (float s : mix)
        m = std::max(m, std::fabs(s));
    return m;
}

TEST(SuspendedSound, HoldsEveryVoiceAndKeepsAVoicesOwnPause) {
    engine::World world;
    engine::Audio& audio = engine::Audio::install(world, engine::AudioBackend::Loopback);
    ASSERT_EQ(audio.backend(), engine::AudioBackend::Loopback);
    const auto music = audio.play(audio_test::toneClip(1.0, "music"), {});
    const auto paused = audio.play(audio_test::toneClip(1.0, "jingle"), {});
    audio.setPaused(paused, true);
    audio.advance(0.1);
    ASSERT_GT(peak(audio.lastMix()), 0.1f);

    audio.setSuspended(true);
    const auto started = audio.play(audio_test::toneClip(1.0, "late"), {});  // waits too
    audio.advance(0.1);
    EXPECT_EQ(peak(audio.lastMix()), 0.0f);
    EXPECT_NEAR(audio.time(music), 0.1, 1e-6) << "held where it was";
    EXPECT_EQ(audio.time(started), 0.0);

    audio.setSuspended(false);
    audio.advance(0.1);
    EXPECT_GT(peak(audio.lastMix()), 0.1f);
    EXPECT_NEAR(audio.time(music), 0.2, 1e-6);
    EXPECT_NEAR(audio.time(started), 0.1, 1e-6);
    EXPECT_FALSE(audio.isPlaying(paused)) << "its own pause outlasts the advert";
    EXPECT_EQ(audio.time(paused), 0.0);
}

}  // namespace
