/*
 * Renders the synthesized sounds and checks the samples themselves, then their trip through WAV
 * files. Two tests walk the enum from 0 up to Count, so a sound added before Count is covered
 * without a change here. The loop test names its two pieces of music itself.
 */
#include "tools/sounds/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

using sounds::SynthSound;

TEST(SynthTest, EverySoundIsAudibleWithoutClippingAndRepeatable) {
    for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i) {
        const auto sound = static_cast<SynthSound>(i);
        SCOPED_TRACE(std::string(sounds::synthSoundName(sound)));
        const auto clip = sounds::synthesizeClip(sound);
        ASSERT_GT(clip->frames(), 0u);
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t s : clip->samples())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32767);
        // Both calls use the default seed, so even the noise must repeat exactly.
        EXPECT_EQ(sounds::synthesizeClip(sound)->samples(), clip->samples());
    }
}

TEST(SynthTest, MusicLoopsEndWhereTheyStart) {
    for (SynthSound sound : {SynthSound::MenuMusic, SynthSound::GameMusic}) {
        SCOPED_TRACE(std::string(sounds::synthSoundName(sound)));
        const auto clip = sounds::synthesizeClip(sound);
        const auto& s = clip->samples();
        // With both ends under 300, the jump where the loop restarts stays below 600 of 32767.
        EXPECT_LT(std::abs(int(s.front())), 300);
        EXPECT_LT(std::abs(int(s.back())), 300);
    }
}

TEST(SynthTest, WritesEverySoundAsAWavFile) {
    audio_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(sounds::writeSynthSounds(dir.path(), error)) << error;
    for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i) {
        const std::string name(sounds::synthSoundName(static_cast<SynthSound>(i)));
        EXPECT_NE(engine::AudioClip::loadFile(dir.path() + "/" + name + ".wav", error), nullptr)
            << name << ": " << error;
    }
    EXPECT_FALSE(sounds::writeSynthSounds(dir.path() + "/missing/folder", error));
}

}  // namespace
