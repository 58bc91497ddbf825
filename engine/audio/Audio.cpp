/*
 * Keeps a list of voices, each with its own clock, and lets the output follow them. play() appends
 * a voice and starts a source for it; advance() moves the clocks on each frame and ends the voices
 * whose clips have run out, whatever the source itself is doing. end() only marks a voice by
 * zeroing its id, and its callers then erase the marked ones. Callers hold ids, not pointers,
 * because the list moves its voices as it grows and shrinks. Without an output out_ is null, and
 * the voices keep time alone.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AlOutput.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace engine {
namespace {

constexpr int kLoopbackRate = 44100;
// Frame times summed in floating point land a hair short of a clip's exact length.
constexpr double kEndSlack = 1e-6;

// Ids stay unique across services, so a source that outlives a reinstalled service can never
// reach another source's voice with its old id.
Audio::VoiceId nextVoiceId() {
    static Audio::VoiceId next = 1;
    return next++;
}

float safePitch(float pitch) {
    // A pitch of zero or below would stop or reverse the voice's clock, and it would never end. At
    // the floor of 0.01 a one-second clip lasts 100 seconds.
    return std::max(pitch, 0.01f);
}
}  // namespace

Audio& Audio::install(World& world, AudioBackend backend) {
    Audio& audio = world.services().provide(std::make_unique<Audio>(backend));
    audio.world_ = &world;
    // The hook refers to both the service and the world, so the destructor has to remove it before
    // the service is gone. The argument passed to the hook is ignored in favour of the unscaled
    // frame time.
    audio.hook_ = world.addHook(FramePhase::Input, [&audio, &world](float) {
        audio.advance(world.time().unscaledDeltaTime);
    });
    return audio;
}

Audio* Audio::find(World& world) {
    return world.services().find<Audio>();
}

Audio& Audio::of(World& world) {
    return world.services().get<Audio>();
}

Audio::Audio(AudioBackend backend) : backend_(backend) {
    std::string error;
    switch (backend) {
        case AudioBackend::Device:
            out_ = AlOutput::openDevice(error);
            break;
        case AudioBackend::Loopback:
            out_ = AlOutput::openLoopback(kLoopbackRate, error);
            break;
        case AudioBackend::Silent:
            break;
    }
    if (backend != AudioBackend::Silent && !out_) {
        log::warn("audio: " + error + "; sounds keep time but stay silent");
        backend_ = AudioBackend::Silent;
    }
}

Audio::~Audio() {
    if (world_ != nullptr) world_->removeHook(hook_);
    // Voices end without trace events: the world is going away, not the sounds stopping.
    if (out_) {
        // Returns every playing source to the pool before out_ is destroyed, because AlOutput
        // deletes only pooled sources.
        for (Voice& v : voices_)
            out_->release(v.source);
    }
}

void Audio::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Applied to the listener, so the gains of single voices need no update and gain() does not
    // include it.
    if (out_) out_->setListenerGain(masterVolume_);
}

float Audio::gainOf(const VoiceSettings& s) const {
    // Negative products count as silence, while values above 1 pass through. A volume of 0.8, a
    // scale of 0.5 and a channel at 0.25 give 0.1.
    return std::max(0.0f, s.volume * s.volumeScale) * channelVolume(s.channel);
}

float Audio::channelVolume(AudioChannel channel) const {
    return channelVolumes_.at(static_cast<std::size_t>(channel));
}

void Audio::setChannelVolume(AudioChannel channel, float volume) {
    channelVolumes_.at(static_cast<std::size_t>(channel)) = std::clamp(volume, 0.0f, 1.0f);
    if (!out_) return;
    for (const Voice& v : voices_) {
        if (v.settings.channel == channel) out_->setGain(v.source, gainOf(v.settings));
    }
}

float Audio::gain(VoiceId voice) const {
    const Voice* v = findVoice(voice);
    return v != nullptr ? gainOf(v->settings) : 0.0f;
}

Audio::VoiceId Audio::play(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) {
    assert(clip != nullptr);
    // Corrected before the voice is built, so the clock and the source run at the same pitch.
    settings.pitch = safePitch(settings.pitch);
    Voice v{nextVoiceId(), std::move(clip), std::move(settings)};
    if (out_) v.source = out_->start(v.clip, gainOf(v.settings), v.settings.pitch, v.settings.loop);
    // A voice started during a suspension is held at once, but its own paused flag stays false, so
    // setSuspended(false) lets it go.
    if (out_ && suspended_) out_->setPaused(v.source, true);
    traceVoice(v, "started");
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

Audio::Voice* Audio::findVoice(VoiceId voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : voices_) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

const Audio::Voice* Audio::findVoice(VoiceId voice) const {
    // The search changes nothing, and the result is const again on return.
    return const_cast<Audio*>(this)->findVoice(voice);
}

void Audio::traceVoice(const Voice& v, const char* action) const {
    if (!trace::enabled()) return;
    const std::string& clip = v.settings.clipLabel.empty() ? v.clip->name() : v.settings.clipLabel;
    trace::emit(
        "sound",
        {{"action", std::string(action)}, {"clip", clip}, {"object", v.settings.objectName}});
}

// Leaves the voice in the list; callers erase it.
void Audio::end(Voice& v) {
    // Releasing and then zeroing the source keeps the same id from entering the pool twice.
    // Nothing is erased here, so loops over voices_ can call this while they iterate.
    if (out_) out_->release(v.source);
    v.source = 0;
    v.id = 0;
    traceVoice(v, "stopped");
}

void Audio::stop(VoiceId voice) {
    if (Voice* v = findVoice(voice)) {
        end(*v);
        std::erase_if(voices_, [](const Voice& x) { return x.id == 0; });
    }
}

void Audio::stopOwner(OwnerId owner) {
    // Voices without an owner all carry 0, so without this check one call would stop every one of
    // them.
    if (owner == 0) return;
    bool any = false;
    for (Voice& v : voices_) {
        if (v.settings.owner == owner) {
            end(v);
            any = true;
        }
    }
    if (any) std::erase_if(voices_, [](const Voice& x) { return x.id == 0; });
}

bool Audio::isPlaying(VoiceId voice) const {
    const Voice* v = findVoice(voice);
    return v != nullptr && !v->paused;
}

bool Audio::isAlive(VoiceId voice) const {
    return findVoice(voice) != nullptr;
}

bool Audio::isOwnerPlaying(OwnerId owner) const {
    if (owner == 0) return false;
    return std::any_of(voices_.begin(), voices_.end(),
                       [owner](const Voice& v) { return v.settings.owner == owner && !v.paused; });
}

double Audio::time(VoiceId voice) const {
    const Voice* v = findVoice(voice);
    return v != nullptr ? v->elapsed : 0.0;
}

void Audio::setPaused(VoiceId voice, bool paused) {
    Voice* v = findVoice(voice);
    // A repeated resume must not reach the output, as OpenAL restarts a source that is told to
    // play while playing.
    if (v == nullptr || v->paused == paused) return;
    v->paused = paused;
    // During a suspension only the flag changes, since the source is already held. When the
    // suspension ends, setSuspended() resumes just the voices whose flag is false by then.
    if (out_ && !suspended_) out_->setPaused(v->source, paused);
}

void Audio::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (!out_) return;
    for (const Voice& v : voices_) {
        if (!v.paused) out_->setPaused(v.source, suspended);
    }
}

void Audio::setOwnerPaused(OwnerId owner, bool paused) {
    if (owner == 0) return;
    for (Voice& v : voices_) {
        if (v.settings.owner == owner) setPaused(v.id, paused);
    }
}

void Audio::setLoop(VoiceId voice, bool loop) {
    Voice* v = findVoice(voice);
    if (v == nullptr) return;
    v->settings.loop = loop;
    if (out_) out_->setLoop(v->source, loop);
}

void Audio::setOwnerVolume(OwnerId owner, float volume) {
    if (owner == 0) return;
    for (Voice& v : voices_) {
        if (v.settings.owner != owner) continue;
        v.settings.volume = volume;
        if (out_) out_->setGain(v.source, gainOf(v.settings));
    }
}

void Audio::setOwnerPitch(OwnerId owner, float pitch) {
    if (owner == 0) return;
    for (Voice& v : voices_) {
        if (v.settings.owner != owner) continue;
        // The elapsed time is kept in clip seconds, so a new pitch affects only the frames to come
        // and needs no conversion of the time already played.
        v.settings.pitch = safePitch(pitch);
        if (out_) out_->setPitch(v.source, v.settings.pitch);
    }
}

std::span<const float> Audio::lastMix() const {
    if (!out_) return {};
    return out_->lastMix();
}

int Audio::mixSampleRate() const {
    return out_ ? out_->sampleRate() : 0;
}

void Audio::advance(double realSeconds) {
    // Mixed before the clocks move, so a voice that ends in this frame is still in its mix. It
    // also runs while suspended, so the loopback mix keeps pace with the frames.
    if (out_) out_->render(realSeconds);
    if (suspended_) return;
    bool ended = false;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        v.elapsed += realSeconds * v.settings.pitch;
        const double length = v.clip->length();
        if (v.settings.loop) {
            // Keeps the overshoot, so a loop does not drift: 2.3 s into a 2 s clip becomes 0.3 s.
            // A clip of no length is left out, as fmod by zero gives NaN.
            if (length > 0.0) v.elapsed = std::fmod(v.elapsed, length);
        } else if (v.elapsed + kEndSlack >= length) {
            // Reached within kEndSlack of the end. Ten steps of 0.1 s sum to just under 1.0, and
            // without the slack a one-second clip would live a frame longer.
            end(v);
            ended = true;
        }
    }
    if (ended) std::erase_if(voices_, [](const Voice& x) { return x.id == 0; });
}

}  // namespace engine
