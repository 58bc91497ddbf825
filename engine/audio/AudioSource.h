#pragma once
// A channel on an object that plays one clip at a time, plus any number of one-shot sounds laid
// over it. It sounds only while its object is active and it is enabled: deactivating or
// destroying the object stops everything it plays. It needs the world's Audio service; without
// one it stays silent and reports nothing playing.

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/scene/AssetRef.h"

namespace engine {

class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);

    void onEnable() override;
    void onDisable() override;

    // Starts the clip from its beginning, restarting it when it plays. Without a clip, or on an
    // inactive source, it logs and does nothing.
    void play();
    // Stops the clip and every one-shot.
    void stop();
    // Holds the clip and the one-shots where they are; play() starts over, unPause() goes on.
    void pause();
    void unPause();
    // Lays `clip` once over whatever plays, at volume() * volumeScale and the source's pitch.
    void playOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f);
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (not paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip, at pitch 1.
    double time() const;

    const AssetRef<AudioClip>& clip() const { return clip_; }
    // A new clip takes effect at the next play(); what plays goes on.
    void setClip(AssetRef<AudioClip> clip) { clip_ = std::move(clip); }
    void setClip(std::shared_ptr<const AudioClip> clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0 to 1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // speeds the sound up and shortens it alike
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    // Music or effects: which of the player's two volumes it follows (from the next play()).
    AudioChannel channel() const { return channel_; }
    void setChannel(AudioChannel channel) { channel_ = channel; }

private:
    Audio* audio() const;
    Audio::OwnerId owner() const;
    Audio::VoiceSettings settings(const std::shared_ptr<const AudioClip>& clip,
                                  const std::string& path) const;
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    AssetRef<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;
    AudioChannel channel_ = AudioChannel::Effects;

    Audio::VoiceId voice_ = 0;
    bool paused_ = false;
};

}  // namespace engine
