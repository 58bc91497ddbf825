#pragma once
// The audio service of a world: the output (a device, a loopback mix in memory, or nothing),
// the master volume and every playing voice.
//
// A voice is one clip playing. Its clock runs in the world's unscaled time, as real sound does:
// a time scale of 0 does not hold it, pausing does. A voice that does not loop ends when its
// clip would have ended (length / pitch), whatever the output, so a silent or loopback run
// behaves as one with speakers. Every start and end of a voice emits a "sound" trace event
// with `action` ("started" or "stopped"), `clip` and `object`.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

class AudioClip;
class AlOutput;
class World;

enum class AudioBackend {
    Device,    // the default output device; silent when there is none
    Loopback,  // mixed into memory each frame (lastMix()), nothing is heard
    Silent,    // nothing is mixed; voices still keep time
};

// What a sound is, for the player's separate music and effects volumes.
enum class AudioChannel { Effects, Music };

template <>
struct EnumTraits<AudioChannel> {
    static constexpr std::string_view name = "AudioChannel";
    static constexpr std::array<EnumEntry, 2> entries{{
        {"Effects", 0},
        {"Music", 1},
    }};
};

class Audio {
public:
    using VoiceId = std::uint64_t;  // 0 is no voice
    using OwnerId = std::uint64_t;  // groups voices (an audio source); 0 is none

    struct VoiceSettings {
        float volume = 1.0f;       // the owner's volume; 0 while muted
        float volumeScale = 1.0f;  // this voice's own factor on top (one-shots)
        float pitch = 1.0f;        // kept above 0
        bool loop = false;
        AudioChannel channel = AudioChannel::Effects;
        OwnerId owner = 0;
        std::string clipLabel;   // for the trace
        std::string objectName;  // for the trace
    };

    // Installs the service in `world` and steps its voices at the start of every frame.
    static Audio& install(World& world, AudioBackend backend = AudioBackend::Device);
    // The audio of `world`, or null when none was installed.
    static Audio* find(World& world);
    static Audio& of(World& world);

    explicit Audio(AudioBackend backend);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // What actually plays: a device that could not be opened leaves Silent.
    AudioBackend backend() const { return backend_; }

    // Scales all output, 0 to 1.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    // Scales every voice of one channel, 0 to 1, under the master volume; voices that play
    // follow at once.
    float channelVolume(AudioChannel channel) const;
    void setChannelVolume(AudioChannel channel, float volume);
    // The gain a voice plays at: its volume and scale times its channel's volume (before the
    // master volume); 0 for a voice that is gone.
    float gain(VoiceId voice) const;

    // Starts `clip` from its beginning. Asserts the clip is not null.
    VoiceId play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings);
    // Stopping a voice that ended already does nothing.
    void stop(VoiceId voice);
    void stopOwner(OwnerId owner);
    bool isPlaying(VoiceId voice) const;  // false once stopped or ended; also false while paused
    bool isAlive(VoiceId voice) const;    // playing or paused
    bool isOwnerPlaying(OwnerId owner) const;
    // Seconds into the clip (at pitch 1), or 0 for a voice that is gone.
    double time(VoiceId voice) const;

    void setPaused(VoiceId voice, bool paused);
    void setOwnerPaused(OwnerId owner, bool paused);
    // Holds every voice where it is while something covers the game (an advert), and lets them
    // go on after; voices started meanwhile wait too. A voice's own pause is kept apart: one
    // paused before stays paused after.
    void setSuspended(bool suspended);
    bool isSuspended() const { return suspended_; }
    void setLoop(VoiceId voice, bool loop);
    // The owner's volume and pitch reach all its voices; a voice keeps its own scale on top.
    void setOwnerVolume(OwnerId owner, float volume);
    void setOwnerPitch(OwnerId owner, float pitch);

    std::size_t voiceCount() const { return voices_.size(); }

    // Loopback only: what the last frame mixed, interleaved stereo; empty for other outputs.
    std::span<const float> lastMix() const;
    int mixSampleRate() const;

    // Moves every voice on by `realSeconds`; the frame hook calls it.
    void advance(double realSeconds);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double elapsed = 0.0;  // clip seconds
        std::uint32_t source = 0;
        bool paused = false;
    };
    Voice* findVoice(VoiceId voice);
    const Voice* findVoice(VoiceId voice) const;
    void end(Voice& voice);
    void traceVoice(const Voice& voice, const char* action) const;

    World* world_ = nullptr;  // set by install, which hooks the frame
    int hook_ = 0;
    AudioBackend backend_;
    std::unique_ptr<AlOutput> out_;
    float gainOf(const VoiceSettings& s) const;

    float masterVolume_ = 1.0f;
    std::array<float, 2> channelVolumes_{1.0f, 1.0f};  // by AudioChannel
    bool suspended_ = false;
    std::vector<Voice> voices_;
};

}  // namespace engine
