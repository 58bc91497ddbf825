/*
 * Plays one clip at a time on each component and moves a world's clips on together. AnimationPass,
 * a world service made when the first Animation is enabled, keeps handles to the enabled
 * components and calls their advance() from a Tweens hook. play() picks the clip and poses the
 * object at once; advance() then adds time, samples, and loops or stops. Disabling a component
 * stops its clip and takes it out of the pass.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Every enabled Animation of a world, advanced together after the frame's updates and timed
// steps, as tweens are.
class AnimationPass {
public:
    static AnimationPass& of(World& world) {
        if (auto* p = world.services().find<AnimationPass>()) return *p;
        auto& p = world.services().provide(std::make_unique<AnimationPass>());
        p.world_ = &world;
        // The hook refers to the pass itself, so the destructor has to take it away.
        p.hook_ = world.addHook(FramePhase::Tweens, [&p](float dt) { p.advance(dt); });
        return p;
    }
    // Does not create a pass, so disabling a component cannot bring one into being.
    static AnimationPass* find(World& world) { return world.services().find<AnimationPass>(); }

    ~AnimationPass() {
        if (world_ != nullptr) world_->removeHook(hook_);
    }

    void add(Animation& a) { live_.emplace_back(&a); }
    void remove(Animation& a) {
        const Handle<Animation> h(&a);
        for (auto& e : live_) {
            // Emptied, not erased: erasing while advance() walks the list by index would shift the
            // entries and skip one. The next advance() drops the empty handles.
            if (e == h) e.reset();
        }
    }

private:
    void advance(float dt) {
        std::erase_if(live_, [](const Handle<Animation>& h) { return !h; });
        // Indexed: a clip never plays code, but keep clear of any listener that might.
        for (std::size_t i = 0; i < live_.size(); ++i) {
            if (Animation* a = live_[i].get()) a->advance(dt);
        }
    }

    World* world_ = nullptr;
    int hook_ = 0;
    std::vector<Handle<Animation>> live_;
};

}  // namespace

void Animation::describe(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips);
    t.field("defaultClip", &Animation::defaultClip);
    t.field("playAutomatically", &Animation::playAutomatically);
    t.method("play", &Animation::playNamed);
    t.method("stop", &Animation::stop);
}

void Animation::onEnable() {
    // Guards against a second entry in the pass, which would advance the clip twice a frame.
    if (!registered_) {
        AnimationPass::of(world()).add(*this);
        registered_ = true;
    }
    if (playAutomatically && !defaultClip.empty()) play(defaultClip);
}

void Animation::onDisable() {
    stop();
    if (registered_) {
        if (AnimationPass* p = AnimationPass::find(world())) p->remove(*this);
        registered_ = false;
    }
}

void Animation::addClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    // `clip` must not be null when the name is left empty.
    if (name.empty()) name = clip->name();
    for (Entry& e : added_) {
        if (e.name == name) {
            e.clip = std::move(clip);
            return;
        }
    }
    added_.push_back({std::move(name), std::move(clip)});
}

std::shared_ptr<const AnimationClip> Animation::find(std::string_view name) const {
    // Clips added in code are searched first, so one hides an authored clip of the same name.
    for (const Entry& e : added_) {
        if (e.name == name) return e.clip;
    }
    for (const AssetRef<AnimationClip>& ref : clips) {
        if (ref && ref->name() == name) return ref.asset;
    }
    return nullptr;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    // The pointer is not an owner: it relies on added_ or `clips` still holding the clip.
    return find(name).get();
}

float Animation::clipLength(std::string_view name) const {
    if (const AnimationClip* c = clip(name)) return c->length();
    log::warn("animation: '" + gameObject().name() + "' has no clip '" + std::string(name) + "'");
    return 0.0f;
}

bool Animation::isPlaying(std::string_view name) const {
    return playing_ != nullptr && playingName_ == name;
}

bool Animation::play(std::string_view name, float speed) {
    auto c = find(name);
    if (c == nullptr) {
        log::warn("animation: '" + gameObject().name() + "' has no clip '" + std::string(name) +
                  "' to play");
        return false;
    }
    if (!isActiveAndEnabled()) {
        log::warn("animation: '" + gameObject().name() + "' cannot play '" + std::string(name) +
                  "' while inactive or disabled");
        return false;
    }
    // Shares ownership, so replacing the clip through addClip() leaves the one playing intact
    // until it stops.
    playing_ = std::move(c);
    playingName_ = std::string(name);
    time_ = 0.0f;
    speed_ = speed;
    startFrame_ = world().currentFrame();
    // Posing right away matters to Animator, which blends the old pose with the one set here.
    playing_->sample(gameObject(), 0.0f);
    return true;
}

void Animation::stop() {
    playing_.reset();
    playingName_.clear();
    time_ = 0.0f;
}

void Animation::advance(float dt) {
    if (playing_ == nullptr) return;
    // Started during this frame: its first key is what this frame shows.
    if (startFrame_ != world().currentFrame()) time_ += dt * speed_;
    const float length = playing_->length();
    if (playing_->wrap() == WrapMode::Loop) {
        // Keeps the remainder so the loop's pace holds: at length 0.4, a time of 0.5 becomes 0.1.
        // A zero length is skipped because fmod by zero gives NaN.
        if (length > 0.0f) time_ = std::fmod(time_, length);
        playing_->sample(gameObject(), time_);
        return;
    }
    if (time_ >= length) {
        // Samples the exact end, not the overshoot: at length 0.4, a step from 0.38 to 0.43 still
        // poses 0.4. stop() then leaves that pose standing.
        playing_->sample(gameObject(), length);
        stop();
        return;
    }
    playing_->sample(gameObject(), time_);
}

void registerAnimationComponents() {
    componentRegistry().add<Animation>("Animation");
    componentRegistry().add<Animator>("Animator");
}

}  // namespace engine
