#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, int channels,
                                                std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size());
    // The same scale libsndfile reads 16-bit files with, so they come back sample for sample.
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
    });
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(pcm));
}

namespace {

struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path, std::string& error) {
    SF_INFO info{};
    SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = std::string("cannot be decoded (") + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    if (info.frames <= 0 || info.channels <= 0 || info.samplerate <= 0) {
        error = "holds no sound";
        return nullptr;
    }
    // Read as floats: libsndfile scales every encoding to [-1, 1] that way, while its integer
    // reads of float files depend on scaling flags.
    std::vector<float> raw(static_cast<std::size_t>(info.frames) *
                           static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file.get(), raw.data(), info.frames);
    if (got <= 0) {
        error = "holds no readable samples";
        return nullptr;
    }
    raw.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels));

    int channels = info.channels;
    if (channels > 2) {
        std::vector<float> mono(static_cast<std::size_t>(got));
        for (std::size_t f = 0; f < mono.size(); ++f) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += raw[f * static_cast<std::size_t>(channels) + c];
            mono[f] = sum / static_cast<float>(channels);
        }
        raw = std::move(mono);
        channels = 1;
    }
    return fromFloat(std::filesystem::path(path).stem().string(), info.samplerate, channels, raw);
}

bool AudioClip::saveWav(const std::string& path, std::string& error) const {
    SF_INFO info{};
    info.samplerate = sampleRate_;
    info.channels = channels_;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndFilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file) {
        error = std::string("cannot write '") + path + "' (" + sf_strerror(nullptr) + ")";
        return false;
    }
    const auto frameCount = static_cast<sf_count_t>(frames());
    if (sf_writef_short(file.get(), samples_.data(), frameCount) != frameCount) {
        error = std::string("short write to '") + path + "' (" + sf_strerror(file.get()) + ")";
        return false;
    }
    return true;
}

namespace {

class AudioClipAssetType final : public AssetType {
public:
    std::string_view name() const override { return "audio clip"; }
    std::shared_ptr<const void> load(const std::string& path, std::string& error) const override {
        return AudioClip::loadFile(path, error);
    }
    bool optional() const override { return true; }
};

}  // namespace

const AssetType& AudioClip::assetType() {
    static const AudioClipAssetType type;
    return type;
}

}  // namespace engine
