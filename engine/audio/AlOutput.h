#pragma once
// The OpenAL side of the audio service: one device and context, pooled sources and one buffer
// per clip. Only Audio.cpp uses it; OpenAL types stay in AlOutput.cpp.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

class AlOutput {
public:
    // The default output device. Null with `error` set when there is none.
    static std::unique_ptr<AlOutput> openDevice(std::string& error);
    // A device that mixes into memory only when render() asks, at `sampleRate` in stereo.
    static std::unique_ptr<AlOutput> openLoopback(int sampleRate, std::string& error);
    ~AlOutput();
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;

    bool isLoopback() const { return loopback_; }
    int sampleRate() const { return sampleRate_; }

    void setListenerGain(float gain);
    // Starts `clip` on a pooled source. 0 when no source could be had (the voice stays silent).
    std::uint32_t start(const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                        bool loop);
    // Stops the source and returns it to the pool.
    void release(std::uint32_t source);
    void setGain(std::uint32_t source, float gain);
    void setPitch(std::uint32_t source, float pitch);
    void setLoop(std::uint32_t source, bool loop);
    void setPaused(std::uint32_t source, bool paused);

    // Loopback only: mixes `seconds` more of output; lastMix() then holds it (interleaved
    // stereo floats).
    void render(double seconds);
    std::span<const float> lastMix() const { return mix_; }

private:
    AlOutput() = default;
    bool makeCurrent() const;
    std::uint32_t bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void pruneBuffers();

    struct Buffer {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's address from being reused
        std::uint32_t id;
    };

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    int sampleRate_ = 0;
    std::int64_t renderedFrames_ = 0;
    double renderedSeconds_ = 0.0;  // kept in seconds so odd frame times never drift
    std::vector<float> mix_;
    std::vector<std::uint32_t> freeSources_;
    std::size_t liveSources_ = 0;
    bool sourceLimitLogged_ = false;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
    std::size_t buffersAtLastPrune_ = 0;
};

}  // namespace engine
