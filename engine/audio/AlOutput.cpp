/*
 * Turns clips into sounding OpenAL sources, either on a real device or on a loopback device that
 * mixes into memory. start() looks up or uploads the clip's buffer, takes a source from the pool
 * or generates one, and returns its id; release() puts that id back for the next start. Public
 * methods that touch a source, the listener or the mix make this output's context current first,
 * and the private buffer helpers rely on start() having done so. An id must be released only once,
 * or the pool would hold it twice and two sounds would share it.
 */
#include "engine/audio/AlOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

ALCdevice* dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

}  // namespace

std::unique_ptr<AlOutput> AlOutput::openDevice(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        error = "no audio output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        alcCloseDevice(device);
        error = "the audio device refused a context";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. Once the handles are stored
    // below, the destructor owns closing them; the failures above had to close the device by hand.
    std::unique_ptr<AlOutput> out(new AlOutput());
    out->device_ = device;
    out->context_ = context;
    ALCint rate = 0;
    // The device picks its own rate here, so it is read back rather than requested.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    out->sampleRate_ = rate;
    out->makeCurrent();
    return out;
}

std::unique_ptr<AlOutput> AlOutput::openLoopback(int sampleRate, std::string& error) {
    // The loopback calls below belong to an extension. It is queried with a null device because
    // none is open yet.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "OpenAL has no loopback devices";
        return nullptr;
    }
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (device == nullptr) {
        error = "cannot open a loopback device";
        return nullptr;
    }
    if (alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) !=
        ALC_TRUE) {
        alcCloseDevice(device);
        error = "the loopback device cannot mix stereo floats";
        return nullptr;
    }
    // Attribute pairs of name and value, ended by a zero. They fix the mix format that render()
    // relies on when it sizes its buffer as two floats per frame.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (context == nullptr) {
        alcCloseDevice(device);
        error = "the loopback device refused a context";
        return nullptr;
    }
    std::unique_ptr<AlOutput> out(new AlOutput());
    out->device_ = device;
    out->context_ = context;
    out->loopback_ = true;
    out->sampleRate_ = sampleRate;
    out->makeCurrent();
    return out;
}

AlOutput::~AlOutput() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer that a source still uses.
    // Only pooled sources are listed here, so the owner releases its playing ones first, as ~Audio
    // does.
    if (makeCurrent()) {
        for (ALuint s : freeSources_)
            alDeleteSources(1, &s);
        for (auto& [key, b] : buffers_)
            alDeleteBuffers(1, &b.id);
    }
    // A context cannot be destroyed while it is current. Another output that loses its context
    // here gets it back at its next makeCurrent().
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
    alcCloseDevice(dev(device_));
}

// Every world has its own output, and OpenAL calls go to whichever context is current.
bool AlOutput::makeCurrent() const {
    if (alcGetCurrentContext() == ctx(context_)) return true;
    return alcMakeContextCurrent(ctx(context_)) == ALC_TRUE;
}

void AlOutput::setListenerGain(float gain) {
    if (makeCurrent()) alListenerf(AL_GAIN, gain);
}

std::uint32_t AlOutput::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
    // Pruning waits until the map has about doubled, so its full scan stays rare. The first one
    // runs with 8 buffers held; if 5 survive it, the next waits for 18.
    if (buffers_.size() >= 2 * buffersAtLastPrune_ + 8) pruneBuffers();
    // OpenAL keeps an error until it is read, so an old one is cleared here to keep it from being
    // blamed on alGenBuffers.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& samples = clip->samples();
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_.emplace(clip.get(), Buffer{clip, id});
    return id;
}

// Drops buffers of clips nobody else holds; sources detach their buffer when released, so none
// of these is still attached.
void AlOutput::pruneBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // A count of 1 means the map's own reference is the last. A playing voice holds its clip
        // too, which keeps its buffer out of this.
        if (it->second.clip.use_count() == 1) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    buffersAtLastPrune_ = buffers_.size();
}

std::uint32_t AlOutput::start(const std::shared_ptr<const AudioClip>& clip, float gain, float pitch,
                              bool loop) {
    if (!makeCurrent()) return 0;
    const ALuint buffer = bufferFor(clip);
    if (buffer == 0) return 0;
    ALuint source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            if (!sourceLimitLogged_) {
                log::warn("audio: out of OpenAL sources at " + std::to_string(liveSources_) +
                          " playing sounds; further sounds are silent");
                sourceLimitLogged_ = true;
            }
            return 0;
        }
        // Sounds are not placed in space: every source sits on the listener.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    // From here the id counts as live until release(). Pooled sources keep their last settings, so
    // buffer, gain, pitch and looping are all set anew, while the placement above is set once per
    // source.
    ++liveSources_;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, gain);
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    return source;
}

void AlOutput::release(std::uint32_t source) {
    if (source == 0 || !makeCurrent()) return;
    // The stop must come first: OpenAL rejects a buffer change on a source that is playing or
    // paused.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
    --liveSources_;
}

void AlOutput::setGain(std::uint32_t source, float gain) {
    if (source != 0 && makeCurrent()) alSourcef(source, AL_GAIN, gain);
}

void AlOutput::setPitch(std::uint32_t source, float pitch) {
    if (source != 0 && makeCurrent()) alSourcef(source, AL_PITCH, pitch);
}

void AlOutput::setLoop(std::uint32_t source, bool loop) {
    if (source != 0 && makeCurrent()) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AlOutput::setPaused(std::uint32_t source, bool paused) {
    if (source == 0 || !makeCurrent()) return;
    if (paused) {
        alSourcePause(source);
    } else {
        alSourcePlay(source);  // resumes a paused source where it stopped
    }
}

void AlOutput::render(double seconds) {
    if (!loopback_ || !makeCurrent()) return;
    renderedSeconds_ += seconds;
    // The frame count comes from the running total, so rounding errors do not add up. At 44100 Hz,
    // two steps of 0.0167 s give targets of 736 and 1473, hence 736 and then 737 frames.
    const auto target = static_cast<std::int64_t>(std::llround(renderedSeconds_ * sampleRate_));
    const std::int64_t frames = target - renderedFrames_;
    // Resized before the early return, so a step too short for one frame leaves an empty mix
    // instead of the previous one. Its time stays in renderedSeconds_ and counts towards the next
    // step.
    mix_.assign(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)) * 2, 0.0f);
    if (frames <= 0) return;
    alcRenderSamplesSOFT(dev(device_), mix_.data(), static_cast<ALCsizei>(frames));
    renderedFrames_ = target;
}

}  // namespace engine
