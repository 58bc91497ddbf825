#pragma once
// The player's body: a character capsule that walks, runs, crouches, jumps and climbs ladders
// from the "Horizontal" and "Vertical" axes and the "Crouch", "Jump" and "Fire2" buttons (WASD
// or the arrows, C, Space, Left Alt on desktop). Without those inputs, as on a touch screen, it
// stands still. It takes "Damage" messages and fall damage, regenerates, shows its health and
// a pain flash, and dies.
//
// Death in a level: the body is replaced by `Deadplayer` and the level is lost a second later
// (the fail screen offers the retry), so a body that dies never leaves a level unfinishable.
//
// Units: distances in metres, times in seconds, speeds in metres per second.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/scene/AssetRef.h"

namespace engine {
class Animator;
class AudioSource;
class CharacterController;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class camerarotate;
class playerrotate;
class weaponselector;

class playercontroller : public engine::Component {
public:
    // A landing after more air time than `falltreshold` costs airTime x falldamage x this.
    static constexpr float kFallDamageFactor = 2.0f;
    // Seconds after the level is lost once the body died.
    static constexpr float kLevelLostDelay = 1.0f;
    // The head-room test above the body before it stands up or crouches.
    static constexpr float kHeadRoom = 2.2f;
    // Below this share of the current speed the body counts as standing.
    static constexpr float kMovingShare = 0.1f;
    // The animators' "speed" eases as if this many seconds passed each frame, whatever the frame
    // time: the body's bob settles in about a second at 60 frames a second.
    static constexpr float kAnimatorStep = 0.1f;

    // The body created last; ladders look for it.
    static inline engine::Handle<playercontroller> Instance;

    // --- References ---
    engine::Handle<engine::GameObject> mycamera;      // its local height follows the stance
    engine::Handle<engine::GameObject> reference;     // made at creation: holds the heading
    engine::Handle<engine::GameObject> recoilCamera;  // with camerarotate: kicked on damage
    engine::Handle<engine::GameObject> Deadplayer;    // template spawned on death
    engine::Handle<engine::GameObject> weaponroot;    // the guns' parent: sways with the body
    engine::Handle<engine::GameObject> head;          // the view's parent: bobs with the body
    engine::Handle<engine::Animator> weaponanimator;  // found at creation on weaponroot
    engine::Handle<engine::Animator> headanimator;    // found at creation on head
    engine::Handle<engine::CharacterController> controller;
    engine::Handle<playerrotate> rotatescript;
    engine::Handle<weaponselector> inventory;

    // --- Jump ---
    float jumpHeight = 2.0f;  // upward speed given at the jump
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;  // earliest time (since the level loaded) of the next jump

    // --- Health (hit points) ---
    float maxhitpoints = 1000.0f;
    float hitpoints = 1000.0f;
    float regen = 100.0f;  // per second
    engine::Handle<engine::Text> healthtext;
    std::vector<engine::AssetRef<engine::AudioClip>> hurtsounds;
    engine::Handle<engine::Image> painflashtexture;  // full-screen image
    float falldamage = 10.0f;
    float falltreshold = 2.0f;  // seconds of air time before a landing hurts
    float airTime = 0.0f;

    // --- Movement ---
    float gravity = 20.0f;
    float speed = 4.0f;
    float normalspeed = 4.0f;
    float runspeed = 8.0f;
    float crouchspeed = 1.0f;
    float crouchHeight = 1.0f;
    float normalHeight = 2.0f;
    bool crouching = false;
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 moveDirection{0.0f};
    glm::vec3 targetDirection{0.0f};
    glm::vec3 localvelocity{0.0f};
    bool running = false;
    bool canrun = true;
    bool canrun2 = true;

    // --- Camera height (local y of `mycamera`) ---
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranextposition = 1.75f;
    // Time constant (seconds) of the animators' "speed"; it moves kAnimatorStep seconds a frame.
    float dampTime = 2.0f;

    // --- Ladder (set by ladder triggers) ---
    bool climbladder = false;
    glm::vec3 ladderposition{0.0f};
    glm::vec3 ladderforward{0.0f, 0.0f, 1.0f};
    glm::vec3 climbdirection{0.0f, 1.0f, 0.0f};
    float climbspeed = 2.0f;
    bool canclimb = true;
    glm::vec3 addVector{0.0f};

    // --- Audio ---
    engine::Handle<engine::AudioSource> myAudioSource;   // steps, looped
    engine::Handle<engine::AudioSource> myAudioSource2;  // one-shots
    engine::AssetRef<engine::AudioClip> walkloop, runloop, crouchloop, climbloop;
    engine::AssetRef<engine::AudioClip> jumpclip, landclip;
    bool prevGrounded = true;
    float nextcheck = 0.0f;

    // The layers the head-room test sees, as bits (-1: all).
    int mask = -1;

    static void describe(engine::TypeBuilder<playercontroller>& t);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // The "Damage" message: kicks the view, cries out, and takes the hit points.
    void Damage(float damage);
    // Toggles crouching when nothing is within kHeadRoom above the body.
    void crouchcheck();

    // The health as shown: hit points / 10, rounded half to even.
    static int shownHealth(float hitpoints);
    // What a landing after `airTime` seconds costs; 0 up to `threshold`.
    static float fallCost(float airTime, float threshold, float falldamage);

    bool dead() const { return dead_; }

private:
    void climb(float dt);
    void walk(float dt, float h, float v);
    void stepSound(const engine::AssetRef<engine::AudioClip>& loop);
    void pauseSteps();
    void die();
    void applyStance();
    void fadePainFlash(float dt, bool atOnce);
    void setJumpFlag(bool jumped);
    void driveAnimators(bool grounded);

    float verticalSpeed_ = 0.0f;
    bool dead_ = false;
};

}  // namespace game
