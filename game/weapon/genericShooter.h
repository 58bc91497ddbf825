#pragma once
// The controller on each gun model: the level's bullet allowance is its magazine; it fires on
// request (kick, camera recoil, muzzle flash, the ray cast, sound, fire animation, a shell),
// reloads from a reserve, moves the model between its normal, running and retracted poses and
// drives the fields of view of the main and the weapon camera.

#include <string>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/AssetRef.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
class GameObject;
}  // namespace engine

namespace game {

class camerarotate;
class playercontroller;
class raycastfire;
class weaponselector;

class genericShooter : public engine::Component {
public:
    // The gun controller created last.
    static inline engine::Handle<genericShooter> Instance;

    // Poses of the model, local positions in metres.
    glm::vec3 normalposition{0.0f};
    glm::vec3 aimposition{0.0f};
    glm::vec3 retractPos{0.0f};
    // Vertical fields of view in degrees: the main camera's and the weapon camera's, normal and
    // aimed.
    float aimFOV = 45.0f;
    float normalFOV = 65.0f;
    float weaponnormalFOV = 32.0f;
    float weaponaimFOV = 20.0f;
    float speed = 1.0f;  // metres per second the model moves towards its pose
    engine::Handle<engine::AudioSource> myAudioSource;
    engine::Handle<engine::AudioSource> fireAudioSource;
    engine::AssetRef<engine::AudioClip> emptySound;
    engine::AssetRef<engine::AudioClip> fireSound;
    engine::AssetRef<engine::AudioClip> readySound;
    engine::AssetRef<engine::AudioClip> reloadSound;
    int projectilecount = 1;  // rays per shot (a shotgun's pellets)
    // Spread: the largest sideways and upward offset of a ray, in metres at one metre ahead.
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500.0f;        // newtons on a body the ray hits, at the hit point, for one step
    float damage = 50.0f;        // sent with the "Damage" message to what the ray hits
    float range = 100.0f;        // metres a ray reaches
    float smoothdamping = 2.0f;  // authored but unused: the poses follow `speed`
    // Kick per shot: the view turns up recoil × 20 × the frame's seconds, in degrees (a third
    // of `recoil` at 60 frames a second).
    float recoil = 5.0f;
    // Clip names on the gun model's Animation.
    std::string fireAnim;
    float fireAnimSpeed = 1.1f;  // playback rate of the fire clip, 1 as authored
    std::string reloadAnim;
    std::string readyAnim;
    std::string hideAnim;
    engine::Handle<engine::GameObject> shell;  // template
    engine::Handle<engine::GameObject> shellPos;
    float shellejectdelay = 0.0f;  // seconds after the shot
    int ammo = 200;                // reserve, in bullets
    int currentammo = 0;           // bullets in the magazine
    int clipSize = 20;             // bullets a reload puts in the magazine
    engine::Handle<engine::GameObject> muzzle;
    engine::Handle<engine::GameObject> clipShell;
    engine::Handle<engine::Camera> weaponcamera;
    engine::Handle<engine::GameObject> recoilCamera;
    // The running pose: local Euler angles in degrees, position in metres.
    float runXrotation = 20.0f;
    float runYrotation = 0.0f;
    glm::vec3 runposition{0.0f};
    // Fields of view (degrees) the cameras are easing towards.
    float nextField = 0.0f;
    float weaponnextfield = 0.0f;
    glm::vec3 wantedrotation{0.0f};  // local Euler angles in degrees the model turns towards
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool retract = false;
    bool isreloading = false;
    engine::Handle<engine::GameObject> grenadethrower;
    engine::Handle<engine::GameObject> meleeweapon;
    engine::Handle<engine::GameObject> rayfirer;
    engine::Handle<engine::GameObject> player;
    engine::Handle<raycastfire> weaponfirer;
    engine::Handle<weaponselector> inventory;
    engine::Handle<playercontroller> playercontrol;  // the player's body, when it has one
    engine::Handle<camerarotate> cameracontroller;
    engine::Handle<engine::Animation> myanimation;

    static void describe(engine::TypeBuilder<genericShooter>& t);

    void onCreate() override;
    // Takes the level's allowance as the magazine. Without a level controller the gun never
    // starts (an authoring error).
    void onStart() override;
    void onUpdate() override;

    // One shot. Refused while a gun animation plays, while retracted or reloading, and with an
    // empty magazine; the empty click follows every request when the general source is idle.
    void fire();
    // Starts a reload unless an animation plays, reloading is barred or one is under way.
    void reload();
    // The second chance's refill: the magazine is full again 0.05 s later, silently.
    void SetBulletsInPreLF();
    void pickAmmo(int inventoryAmmo);
    // Messages: "doNormal" readies the gun, "doRetract" plays its hide animation.
    void doNormal();
    void doRetract();

    // The timed sequences; each belongs to the gun and stops when it is hidden.
    engine::Routine ejectshell(float waitTime);
    engine::Routine deactivateShell(float waitTime);
    // The magazine is refilled from the reserve half-way through `waitTime`.
    engine::Routine setreload(float waitTime);
    engine::Routine flashthemuzzle();
    engine::Routine setThrowGrenade();
    engine::Routine setMelee();

private:
    // The ready sequence, on start and on "doNormal".
    void onstart();
    bool animationPlaying() const;
    void playAnim(const std::string& clip, float pace = 1.0f);
    // The main camera, looked up again only when the one found is gone or switched off.
    engine::Camera* mainCamera();
    // Where the main camera's field of view settles: the aim camera's zoom target while there
    // is one, else the gun's own normal view.
    float normalField() const;
    void poseTowards(const glm::vec3& target, float maxStep);

    engine::Handle<engine::Camera> mainCamera_;
};

}  // namespace game
