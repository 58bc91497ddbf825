/*
 * Turns calls on a sound component into calls on the world's Audio service, which is looked up
 * afresh each time. Two keys reach the sounds: owner() covers the clip and its one-shots together,
 * for stopping, pausing, volume and pitch, while voice_ names only the voice from the latest
 * play(), for loop and time. paused_ remembers that pause() is holding the owner's voices, and
 * both ways of starting a sound lift it first. Setters store their value even when no service is
 * found.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_);
    t.field("loop", &AudioSource::loop_);
    t.field("volume", &AudioSource::volume_);
    t.field("pitch", &AudioSource::pitch_);
    t.field("mute", &AudioSource::mute_);
    t.field("playOnAwake", &AudioSource::playOnAwake_);
    t.field("channel", &AudioSource::channel_);
    t.method("play", &AudioSource::play);
    t.method("stop", &AudioSource::stop);
    t.method("pause", &AudioSource::pause);
    t.method("unPause", &AudioSource::unPause);
}

Audio* AudioSource::audio() const {
    return Audio::find(world());
}

// Handles are unique for the run, unlike addresses.
Audio::OwnerId AudioSource::owner() const {
    // The slot fills the upper 32 bits and the generation the lower, so slot 3 in generation 2
    // gives 0x300000002.
    return (static_cast<Audio::OwnerId>(handleSlot()) << 32) | handleGeneration();
}

Audio::VoiceSettings AudioSource::settings(const std::shared_ptr<const AudioClip>& clip,
                                           const std::string& path) const {
    Audio::VoiceSettings s;
    s.volume = effectiveVolume();
    s.pitch = pitch_;
    s.channel = channel_;
    s.owner = owner();
    // A clip handed over without a path is labelled by its own name, so `clip` must not be null
    // here; both callers check first.
    s.clipLabel = path.empty() ? clip->name() : path;
    s.objectName = gameObject().name();
    return s;
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    if (Audio* a = audio()) a->stopOwner(owner());
    voice_ = 0;
    paused_ = false;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warn("audio: '" + gameObject().name() + "' cannot play while inactive or disabled");
        return;
    }
    if (!clip_) {
        log::warn("audio: '" + gameObject().name() + "' has no clip to play");
        return;
    }
    Audio* a = audio();
    if (a == nullptr) return;
    // The old clip voice goes before the pause is lifted, or it would sound again; one-shots held
    // by the pause carry on.
    a->stop(voice_);
    if (paused_) {
        a->setOwnerPaused(owner(), false);
        paused_ = false;
    }
    Audio::VoiceSettings s = settings(clip_.asset, clip_.path);
    // Set here and not in settings(), which one-shots share, so the source's loop flag does not
    // reach them.
    s.loop = loop_;
    voice_ = a->play(clip_.asset, std::move(s));
}

void AudioSource::stop() {
    if (Audio* a = audio()) a->stopOwner(owner());
    voice_ = 0;
    paused_ = false;
}

void AudioSource::pause() {
    Audio* a = audio();
    if (a == nullptr || paused_) return;
    a->setOwnerPaused(owner(), true);
    paused_ = true;
}

void AudioSource::unPause() {
    Audio* a = audio();
    if (a == nullptr || !paused_) return;
    a->setOwnerPaused(owner(), false);
    paused_ = false;
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        log::warn("audio: '" + gameObject().name() + "' was given no clip to play once");
        return;
    }
    if (!isActiveAndEnabled()) {
        log::warn("audio: '" + gameObject().name() + "' cannot play while inactive or disabled");
        return;
    }
    Audio* a = audio();
    if (a == nullptr) return;
    Audio::VoiceSettings s = settings(clip.asset, clip.path);
    s.volumeScale = std::max(0.0f, volumeScale);
    // Paused voices of this source would not hear the one-shot either.
    if (paused_) {
        a->setOwnerPaused(owner(), false);
        paused_ = false;
    }
    a->play(clip.asset, std::move(s));
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    AssetRef<AudioClip> ref;
    ref.asset = std::move(clip);
    playOneShot(ref, volumeScale);
}

bool AudioSource::isPlaying() const {
    const Audio* a = Audio::find(world());
    return a != nullptr && a->isOwnerPlaying(owner());
}

double AudioSource::time() const {
    const Audio* a = Audio::find(world());
    // One-shots leave voice_ alone, so this keeps following the clip while they sound.
    return a != nullptr ? a->time(voice_) : 0.0;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Replacing the whole reference also drops the old clip's path, which settings() would
    // otherwise use as the new clip's label.
    AssetRef<AudioClip> ref;
    ref.asset = std::move(clip);
    clip_ = std::move(ref);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (Audio* a = audio()) a->setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (Audio* a = audio()) a->setOwnerVolume(owner(), effectiveVolume());
}

void AudioSource::setPitch(float pitch) {
    pitch_ = pitch;
    if (Audio* a = audio()) a->setOwnerPitch(owner(), pitch_);
}

void AudioSource::setMute(bool mute) {
    // volume_ is kept, so unmuting sends the old level again; setVolume() while muted stores its
    // value but sends 0.
    mute_ = mute;
    if (Audio* a = audio()) a->setOwnerVolume(owner(), effectiveVolume());
}

}  // namespace engine
