#pragma once
// A player that plays a level through the same touches a person would: it turns the aim camera
// with a dragging finger, leads moving bottles, taps the scope button for far targets and taps
// the fire button when the view is on a bottle. It only reads the world (where the bottles are,
// where the view points, whether the gun is ready); it never calls into the level or the gun.
//
// It is a world service, idle until switched on, that steps at the end of every frame: touches
// it feeds then are seen by the game in the next frame.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/script/AutoplayControl.h"
#include "game/level/HumanPlayer.h"

namespace engine {
class GameObject;
class Input;
class World;
}  // namespace engine

namespace game {

class CameraControllesAssaults;

class AutoplayBot final : public engine::AutoplayControl {
public:
    // Installs the bot as the AutoplayControl of `world` (switched off).
    static AutoplayBot& install(engine::World& world);
    // The bot of `world`, or null when its AutoplayControl is something else or missing.
    static AutoplayBot* find(engine::World& world);

    explicit AutoplayBot(engine::World& world);
    ~AutoplayBot() override;
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Switching off lifts the bot's fingers.
    void setAutoplay(bool on) override;
    bool isOn() const { return on_; }
    // Taps on the fire button since the bot was installed.
    int fireTaps() const { return fireTaps_; }

    // From now on the bot plays like a person with `traits`, its chance drawn from `seed`
    // (reaction times, aim errors, whether it takes a second chance); until then, and after
    // playPerfectly(), it aims as well as the view allows and reacts at once.
    void playLikeAPerson(const HumanTraits& traits, std::uint64_t seed);
    void playPerfectly();
    bool playsLikeAPerson() const { return human_ != nullptr; }
    // Second chances taken and declined since the bot was installed.
    int secondChancesTaken() const { return secondChancesTaken_; }
    int secondChancesDeclined() const { return secondChancesDeclined_; }

    // Targets farther than this (metres) are shot through the scope.
    float zoomDistance = 12.0f;
    // How far a finger travels in one frame, pixels.
    float maxDragPerFrame = 300.0f;
    // How far the bot lets the smoothed view turn in one frame, degrees.
    float maxTurnPerFrame = 1.5f;

private:
    enum class TapState { Idle, Down, Up };

    void step();
    void playLevel(engine::Input& input, CameraControllesAssaults& aim);
    // The person's answer to the second-chance page, once they have read it.
    void answerOffer(engine::Input& input);
    engine::GameObject* chooseTarget(const glm::vec3& origin, const glm::vec3& forward) const;
    // Presses and releases the named UI element over the next two frames; false when it is not
    // on the screen or a tap is already under way.
    bool tap(engine::Input& input, const char* element);
    void advanceTap(engine::Input& input);
    // Moves the dragging finger by `delta` pixels; when the finger would leave its area it lifts
    // and a fresh one goes down at the start, which moves nothing this time.
    void drag(engine::Input& input, glm::vec2 delta);
    // Whether the dragging finger can move by `delta` and stay in its area.
    bool dragFits(const engine::Input& input, glm::vec2 delta) const;
    void liftFingers(engine::Input& input);
    // Fingers on the screen next frame: the aim camera shares a drag among them.
    int fingersNextFrame() const;

    engine::World& world_;
    int hook_ = 0;
    bool on_ = false;
    int fireTaps_ = 0;

    TapState tapState_ = TapState::Idle;
    glm::vec2 tapAt_{0.0f};
    // Where each button's centre was when last asked for, in pixels: a button is tapped only
    // once it has come to rest.
    std::map<std::string, glm::vec2, std::less<>> buttonCentres_;
    int dragFinger_ = -1;         // -1: no finger down
    bool liftingFinger_ = false;  // a lifted finger is still seen for one frame
    glm::vec2 dragAt_{0.0f};

    engine::Handle<engine::GameObject> target_;
    glm::vec3 lastPoint_{0.0f};
    glm::vec3 velocity_{0.0f};
    int seenFrames_ = 0;  // frames the current target has been watched

    std::unique_ptr<HumanPlayer> human_;
    double offerSeenAt_ = -1.0;  // level time the second-chance page was first seen; -1 none
    int secondChancesTaken_ = 0;
    int secondChancesDeclined_ = 0;
};

}  // namespace game
