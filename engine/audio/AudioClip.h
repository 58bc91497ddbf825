#pragma once
// A sound held in memory as interleaved 16-bit samples, decoded once from a WAV or Ogg file or
// built in code. Scene fields name clips with AssetRef<AudioClip>.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/AssetRef.h"

namespace engine {

class AudioClip {
public:
    // `samples` holds frames() * channels values; channels is 1 or 2.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    // Samples in [-1, 1) (clipped beyond), interleaved.
    static std::shared_ptr<AudioClip> fromFloat(std::string name, int sampleRate, int channels,
                                                std::span<const float> samples);
    // Decodes a whole file, reading until its data ends (a damaged file's header may claim any
    // length). Files with more than two channels are mixed down to mono. Null with `error` set
    // when the file cannot be read, holds no sound, or is outside the bounds below.
    static std::shared_ptr<AudioClip> loadFile(const std::string& path, std::string& error);

    // What a loaded file may be: ours are effects and short loops, so anything beyond is damage
    // or hostile. Together they bound what one file can make us hold (16-bit stereo at the
    // highest rate for the longest time: 230 MB; 115 MB at 48 kHz).
    static constexpr int kMaxSeconds = 600;
    static constexpr int kMaxSampleRate = 96000;  // Hz
    static constexpr int kMaxFileChannels = 16;   // before the mix-down
    // Writes a 16-bit PCM WAV file. False with `error` set on failure.
    bool saveWav(const std::string& path, std::string& error) const;

    // The file's stem for loaded clips.
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    double length() const { return static_cast<double>(frames()) / sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }

    static const AssetType& assetType();

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

}  // namespace engine
