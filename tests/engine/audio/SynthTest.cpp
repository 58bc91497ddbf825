/*
 * Checks the synthesized sounds in memory and as files. Two of the tests walk the enum from 0 up
 * to Count, so a sound added before Count is covered without touching them, while the loop test
 * names its two music tracks.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "AudioTestSupport.h"

namespace {

using engine::SynthSound;

TEST(SynthTest, EverySoundIsAudibleWithoutClippingAndRepeatable) {
    for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i) {
        const auto sound = static_cast<SynthSound>(i);
        SCOPED_TRACE(std::string(engine::synthSoundName(sound)));
        const auto clip = engine::synthesizeClip(sound);
        ASSERT_GT(clip->frames(), 0u);
        int peak = 0;
        // Widened before taking the absolute value because -32768 has no positive 16-bit
        // counterpart. Such a sample counts as 32768 and fails the upper bound.
        for (std::int16_t s : clip->samples())
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32767);
        EXPECT_EQ(engine::synthesizeClip(sound)->samples(), clip->samples());
    }
}

TEST(SynthTest, MusicLoopsEndWhereTheyStart) {
    for (SynthSound sound : {SynthSound::MenuMusic, SynthSound::GameMusic}) {
        SCOPED_TRACE(std::string(engine::synthSoundName(sound)));
        const auto clip = engine::synthesizeClip(sound);
        const auto& s = clip->samples();
        // With both ends within 300 of zero, the jump from the last sample back to the first stays
        // below 600 of the 16-bit range.
        EXPECT_LT(std::abs(int(s.front())), 300);
        EXPECT_LT(std::abs(int(s.back())), 300);
    }
}

TEST(SynthTest, WritesEverySoundAsAWavFile) {
    audio_test::TempDir dir;
    std::string error;
    ASSERT_TRUE(engine::writeSynthSounds(dir.path(), error)) << error;
    for (int i = 0; i < static_cast<int>(SynthSound::Count); ++i) {
        const std::string name(engine::synthSoundName(static_cast<SynthSound>(i)));
        EXPECT_NE(engine::AudioClip::loadFile(dir.path() + "/" + name + ".wav", error), nullptr)
            << name << ": " << error;
    }
    EXPECT_FALSE(engine::writeSynthSounds(dir.path() + "/missing/folder", error));
}

}  // namespace
