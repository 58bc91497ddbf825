#pragma once
// Plays animation clips by name on its object, one at a time. The pose is sampled in the world's
// scaled time after the per-frame updates and timed steps, so a clip wins over code that moves
// the same transform in onUpdate; a time scale of 0 holds it. A clip played in a frame shows its
// first key in that frame. A clip that plays once stops at its last key and leaves the object
// there; a looping one plays until stopped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/scene/AssetRef.h"

namespace engine {

class Animation : public Component {
public:
    // Named by their clips' names.
    std::vector<AssetRef<AnimationClip>> clips;
    // Played whenever the component is enabled, when playAutomatically is set; empty for none.
    std::string defaultClip;
    bool playAutomatically = true;

    static void describe(TypeBuilder<Animation>& t);

    void onEnable() override;
    void onDisable() override;

    // Adds a clip built in code, under `name` (the clip's own when empty); a clip of the same
    // name is replaced. Such clips are not copied when the object is spawned as a template.
    void addClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    // Starts the clip from its beginning at `speed` times its pace, stopping any other. An
    // unknown name, or an inactive component, is logged and changes nothing. Returns whether it
    // started.
    bool play(std::string_view name, float speed = 1.0f);
    // Holds the pose where it is.
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(std::string_view name) const;
    // The named clip, or null.
    const AnimationClip* clip(std::string_view name) const;
    // Seconds of the named clip at speed 1; 0 (logged) for an unknown name.
    float clipLength(std::string_view name) const;
    // The name of the clip playing, or empty.
    const std::string& playingClip() const { return playingName_; }
    // Seconds into the clip playing.
    float time() const { return time_; }

    // Moves the clip on by `dt` scaled seconds and poses the object; the world's animation pass
    // calls it.
    void advance(float dt);

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    std::shared_ptr<const AnimationClip> find(std::string_view name) const;
    void playNamed(const std::string& name) { play(name); }

    std::vector<Entry> added_;  // clips given in code; authored ones are read from `clips`
    std::shared_ptr<const AnimationClip> playing_;
    std::string playingName_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    std::int64_t startFrame_ = -2;  // frames start at 0, and -1 is "before the first"
    bool registered_ = false;
};

// Registers the animation component classes under the names scene files use.
void registerAnimationComponents();

}  // namespace engine
