/*
 * Builds clips of interleaved 16-bit samples from floats or sound files and writes them back as
 * WAV. Float input and decoded files both pass through toPcm16, so they share one scale and one
 * clipping rule. loadFile() first checks what the file's header claims, then decodes in chunks and
 * checks the length again by counting, since the header may be wrong. The asset type at the end
 * hands the same loader to the asset system.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <iterator>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
    // Every frame must be complete, because frames() divides by the channel count and would
    // silently drop a remainder.
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0);
}

namespace {

// The same scale libsndfile reads 16-bit files with, so they come back sample for sample. NaN
// (a damaged float file) is silence.
std::int16_t toPcm16(float s) {
    if (std::isnan(s)) return 0;
    // 0.5 becomes 16384 and -1.0 becomes -32768, but 1.0 scales to 32768, one more than 16 bits
    // hold, and is clamped to 32767. The clamp comes before the rounding so that the cast cannot
    // overflow.
    return static_cast<std::int16_t>(std::lround(std::clamp(s * 32768.0f, -32768.0f, 32767.0f)));
}

struct SndFileCloser {
    // Lets the file handle close itself on every return path, including the early errors.
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, int sampleRate, int channels,
                                                std::span<const float> samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), toPcm16);
    return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& path, std::string& error) {
    SF_INFO info{};
    SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        // There is no handle after a failed open, so the library is asked for its global error
        // with null.
        error = std::string("cannot be decoded (") + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        error = "holds no sound";
        return nullptr;
    }
    if (info.channels > kMaxFileChannels || info.samplerate > kMaxSampleRate) {
        error = "has " + std::to_string(info.channels) + " channels at " +
                std::to_string(info.samplerate) + " Hz, more than a sound may have";
        return nullptr;
    }
    // The limit is in frames, so it does not depend on the channel count: at 48000 Hz it is
    // 28,800,000.
    const auto maxFrames = static_cast<sf_count_t>(kMaxSeconds) * info.samplerate;
    const std::string tooLong =
        "is longer than " + std::to_string(kMaxSeconds / 60) + " minutes, more than a sound may be";
    // libsndfile reports a length it cannot tell (a cut-off Ogg file) as the largest count, so
    // only a length below that is taken at its word.
    const bool lengthKnown = info.frames > 0 && info.frames < SF_COUNT_MAX;
    if (lengthKnown && info.frames > maxFrames) {
        error = tooLong;
        return nullptr;
    }
    const int fileChannels = info.channels;
    // Mono and stereo keep their layout. Anything wider, such as six channels, ends up as one.
    const int channels = fileChannels > 2 ? 1 : fileChannels;
    // Both counts were checked positive above.
    const auto fileStride = static_cast<std::size_t>(fileChannels);
    const auto stride = static_cast<std::size_t>(channels);
    std::vector<std::int16_t> pcm;
    // Runs after the length check, so a false header can reserve no more than the longest allowed
    // clip. With an unknown length the vector simply grows as it is read.
    if (lengthKnown) pcm.reserve(static_cast<std::size_t>(info.frames) * stride);

    // Read as floats: libsndfile scales every encoding to [-1, 1] that way, while its integer
    // reads of float files depend on scaling flags.
    constexpr sf_count_t kChunkFrames = 4096;
    // Sized by the file's own channels, because the mix-down happens after reading: six channels
    // need 24576 floats.
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * fileChannels));
    sf_count_t total = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file.get(), chunk.data(), kChunkFrames);
        if (got <= 0) break;
        total += got;
        // Counts what was really decoded, which catches files whose length was unknown or
        // understated. It comes before the samples are stored, so pcm never grows past the limit.
        if (total > maxFrames) {
            error = tooLong;
            return nullptr;
        }
        const auto frames = static_cast<std::size_t>(got);
        if (fileChannels == channels) {
            // Only the part just read is valid, as the last chunk is usually short. 100 stereo
            // frames make 200 values, and the rest of the buffer is left over from earlier reads.
            const std::size_t n = frames * stride;
            std::transform(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n),
                           std::back_inserter(pcm), toPcm16);
            continue;
        }
        for (std::size_t f = 0; f < frames; ++f) {
            float sum = 0.0f;
            for (std::size_t c = 0; c < fileStride; ++c)
                sum += chunk[f * fileStride + c];
            // The average, unlike the plain sum, stays within the range of its inputs. A lone 0.6
            // among six channels becomes 0.1.
            pcm.push_back(toPcm16(sum / static_cast<float>(fileChannels)));
        }
    }
    if (pcm.empty()) {
        error = "holds no readable samples";
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), info.samplerate,
                                       channels, std::move(pcm));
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
    // Counted in frames, not single values, so a stereo clip writes twice as many samples as this
    // number.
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
        // The pointer loses its type here but keeps its deleter, so the clip is still destroyed
        // properly through the void pointer.
        return AudioClip::loadFile(path, error);
    }
    bool optional() const override { return true; }
};

}  // namespace

const AssetType& AudioClip::assetType() {
    // Built on the first call and shared from then on, so the returned reference stays valid until
    // the program exits.
    static const AudioClipAssetType type;
    return type;
}

}  // namespace engine
