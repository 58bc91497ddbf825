/*
 * Moves the player's capsule from the input once a frame and keeps its health, sounds, camera
 * height and animators in step with it. onUpdate works out the heading and the body's own
 * velocity, then hands over to climb or walk, which fill moveDirection but move nothing
 * themselves. A single move call applies it, and the ground state before and after that call tells
 * take-offs and landings. verticalSpeed_, airTime, speed and crouching carry over between frames,
 * so the order of steps matters. Damage just subtracts hit points; onUpdate notices when they run
 * out and calls die.
 */
#include "game/weapon/playercontroller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/weapon/camerarotate.h"
#include "game/weapon/playerrotate.h"
#include "game/weapon/weaponselector.h"

namespace game {
namespace {

// Seconds the pain flash takes to reach its new opacity.
constexpr float kFlashTime = 0.5f;
// The pitch range of the hurt cries.
constexpr float kHurtPitchLow = 0.9f;
constexpr float kHurtPitchHigh = 1.0f;
// Seconds between two landing sounds at the most.
constexpr float kLandInterval = 0.8f;
// Closer than this to the ladder's line, the body is not pulled towards it.
constexpr float kLadderSnap = 0.05f;

// Leaves out y, so falling or rising does not count as walking when the step sounds are chosen.
float horizontalLength(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// A zero vector comes back as zero, where a plain division by its length would give NaN and spoil
// the position.
glm::vec3 normalisedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

}  // namespace

// Members found or made in onCreate, such as controller, inventory and reference, and running
// state such as speed, airTime and crouching are left out, because the code fills them itself.
void playercontroller::describe(engine::TypeBuilder<playercontroller>& t) {
    t.field("mycamera", &playercontroller::mycamera);
    t.field("recoilCamera", &playercontroller::recoilCamera);
    t.field("Deadplayer", &playercontroller::Deadplayer);
    t.field("weaponroot", &playercontroller::weaponroot);
    t.field("head", &playercontroller::head);
    t.field("jumpHeight", &playercontroller::jumpHeight);
    t.field("jumpinterval", &playercontroller::jumpinterval);
    t.field("nextjump", &playercontroller::nextjump);
    t.field("maxhitpoints", &playercontroller::maxhitpoints);
    t.field("hitpoints", &playercontroller::hitpoints);
    t.field("regen", &playercontroller::regen);
    t.field("healthtext", &playercontroller::healthtext);
    t.field("hurtsounds", &playercontroller::hurtsounds);
    t.field("painflashtexture", &playercontroller::painflashtexture);
    t.field("falldamage", &playercontroller::falldamage);
    t.field("falltreshold", &playercontroller::falltreshold);
    t.field("gravity", &playercontroller::gravity);
    t.field("normalspeed", &playercontroller::normalspeed);
    t.field("runspeed", &playercontroller::runspeed);
    t.field("crouchspeed", &playercontroller::crouchspeed);
    t.field("crouchHeight", &playercontroller::crouchHeight);
    t.field("normalHeight", &playercontroller::normalHeight);
    t.field("canrun", &playercontroller::canrun);
    t.field("canrun2", &playercontroller::canrun2);
    t.field("camerahighposition", &playercontroller::camerahighposition);
    t.field("cameralowposition", &playercontroller::cameralowposition);
    t.field("dampTime", &playercontroller::dampTime);
    t.field("climbladder", &playercontroller::climbladder);
    t.field("ladderposition", &playercontroller::ladderposition);
    t.field("ladderforward", &playercontroller::ladderforward);
    t.field("climbdirection", &playercontroller::climbdirection);
    t.field("climbspeed", &playercontroller::climbspeed);
    t.field("canclimb", &playercontroller::canclimb);
    t.field("myAudioSource", &playercontroller::myAudioSource);
    t.field("myAudioSource2", &playercontroller::myAudioSource2);
    t.field("walkloop", &playercontroller::walkloop);
    t.field("runloop", &playercontroller::runloop);
    t.field("crouchloop", &playercontroller::crouchloop);
    t.field("climbloop", &playercontroller::climbloop);
    t.field("jumpclip", &playercontroller::jumpclip);
    t.field("landclip", &playercontroller::landclip);
    t.field("mask", &playercontroller::mask);
    t.method("Damage", &playercontroller::Damage);
    t.method("crouchcheck", &playercontroller::crouchcheck);
}

// 1000 hit points show as 100, 15 as 2 and 25 also as 2. A living body with 5 points or fewer
// shows 0.
int playercontroller::shownHealth(float hitpoints) {
    return static_cast<int>(std::nearbyint(hitpoints / 10.0f));  // the default mode: half to even
}

// The whole air time is charged, not just the part above the threshold. With a threshold of 2 s
// and damage 10, a landing after 2 s is free, while one after 2.5 s costs 2.5 × 10 × 2 = 50.
float playercontroller::fallCost(float air, float threshold, float damage) {
    return air > threshold ? air * damage * kFallDamageFactor : 0.0f;
}

// The heading goes on a separate object, so that it can hold the view's yaw without its pitch and
// without turning the body. Components that are not found leave null handles, which the other
// methods test before use.
void playercontroller::onCreate() {
    Instance = handle<playercontroller>();
    engine::GameObject& heading = world().createObject(gameObject().name() + " heading");
    reference = engine::Handle<engine::GameObject>(&heading);
    controller = gameObject().getComponent<engine::CharacterController>();
    rotatescript = gameObject().getComponent<playerrotate>();
    inventory = gameObject().getComponent<weaponselector>();
    // Either may be missing: that part of the body is then simply not animated.
    if (engine::GameObject* o = weaponroot.get()) {
        weaponanimator = engine::Handle<engine::Animator>(o->getComponent<engine::Animator>());
    }
    if (engine::GameObject* o = head.get()) {
        headanimator = engine::Handle<engine::Animator>(o->getComponent<engine::Animator>());
    }
}

// The heading object was created by this component, so it is removed along with it.
void playercontroller::onDestroy() {
    if (engine::GameObject* o = reference.get()) world().destroy(*o);
}

void playercontroller::onStart() {
    speed = normalspeed;
    fadePainFlash(0.0f, true);
    cameranextposition = camerahighposition;
    applyStance();
}

// Frames without elapsed time change nothing, and dead_ keeps die from running twice. Input is
// read through a lookup that may give null; the axes then read 0 and the buttons count as not
// held.
void playercontroller::onUpdate() {
    const float dt = world().time().deltaTime;
    if (dead_ || dt <= 0.0f) return;
    engine::CharacterController* body = controller.get();
    const engine::Input* input = engine::Input::find(world());
    const auto axis = [input](const char* name) {
        return input != nullptr ? input->getAxis(name) : 0.0f;
    };
    const bool grounded = body != nullptr && body->isGrounded();

    // Heading: the view's yaw only.
    float yaw = transform().eulerAngles().y;
    // Without a camera the body's own yaw serves as the heading.
    if (engine::GameObject* view = mycamera.get()) yaw = view->transform().eulerAngles().y;
    if (engine::GameObject* r = reference.get()) {
        r->transform().setEulerAngles({0.0f, yaw, 0.0f});
        forward = r->transform().forward();
    }
    // A quarter turn of forward in the ground plane: (0, 0, 1) gives (1, 0, 0). As forward has no
    // pitch, the result keeps length 1.
    right = {forward.z, 0.0f, -forward.x};

    const float h = axis("Horizontal");
    const float v = axis("Vertical");
    if (body != nullptr) {
        // World velocity turned into the body's frame, so that z is the speed straight ahead,
        // whichever way the body faces. walk, climb and driveAnimators all read it, so it has to
        // be set before them.
        localvelocity = glm::inverse(transform().rotation()) * body->velocity();
    }

    // On the ground the body walks even inside a ladder's reach, so it can step away at the foot;
    // climbing needs it to be airborne. The other branch undoes each frame what climb switched
    // off.
    if (climbladder && !grounded && canclimb) {
        climb(dt);
    } else {
        if (weaponselector* s = inventory.get()) s->hideweapons = false;
        if (playerrotate* r = rotatescript.get()) r->setEnabled(true);
        // Normalising keeps diagonals from being faster: both axes at 1 give length 1, not 1.41.
        // It also means that a half-pressed axis moves at full speed.
        targetDirection = normalisedOrZero(h * right + v * forward);
        walk(dt, h, v);
    }

    // Tested after climb or walk but before the move. The return matters, because die has already
    // asked for this object to be destroyed.
    if (hitpoints <= 0.0f) {
        die();
        return;
    }

    if (engine::GameObject* view = mycamera.get()) {
        engine::Transform& t = view->transform();
        glm::vec3 p = t.localPosition();
        // Covers a share of the remaining height each frame. Crouching from 1.75 towards 0.9 with
        // a 0.02 s frame moves 8 % of 0.85, about 0.07 m. The cap at 1 stops frames longer than
        // 0.25 s from overshooting.
        p.y += (cameranextposition - p.y) * std::min(dt * 4.0f, 1.0f);
        t.setLocalPosition(p);
    }

    driveAnimators(grounded);

    if (body != nullptr) body->move(moveDirection * dt);
    // Read again because the move may have changed it; grounded still holds the state from before
    // the move.
    const bool nowGrounded = body != nullptr && body->isGrounded();
    if (nowGrounded) verticalSpeed_ = std::min(verticalSpeed_, 0.0f);
    // Something overhead stops a jump.
    if (body != nullptr && (body->collisionFlags() & engine::kCollidedAbove) != 0) {
        verticalSpeed_ = std::min(verticalSpeed_, 0.0f);
    }

    const auto now = static_cast<float>(world().time().timeSinceLevelLoad());
    if (prevGrounded && !nowGrounded) {
        if (engine::AudioSource* a = myAudioSource2.get(); a != nullptr && jumpclip) {
            a->playOneShot(jumpclip);
        }
    }
    if (!prevGrounded && nowGrounded) {
        // airTime still holds the whole flight here, since walk clears it on the next grounded
        // frame. A fatal landing is acted on by the hit point test of the next update, after this
        // frame's regeneration.
        const float cost = fallCost(airTime, falltreshold, falldamage);
        if (cost > 0.0f) Damage(cost);
        engine::AudioSource* steps = myAudioSource.get();
        if ((steps == nullptr || !steps->isPlaying()) && now > nextcheck) {
            if (engine::AudioSource* a = myAudioSource2.get(); a != nullptr && landclip) {
                a->playOneShot(landclip);
            }
            nextcheck = now + kLandInterval;
        }
    }
    prevGrounded = nowGrounded;

    if (hitpoints < maxhitpoints) hitpoints += regen * dt;
    if (engine::Text* label = healthtext.get()) {
        label->text = std::to_string(shownHealth(hitpoints));
    }
    fadePainFlash(dt, false);
}

// Replaces walk while on a ladder: input drives the body along climbdirection, and a sideways pull
// brings it to the ladder's line.
void playercontroller::climb(float dt) {
    if (weaponselector* s = inventory.get()) s->hideweapons = true;
    // Clearing the air time here, and the vertical speed below, makes a fall from the ladder start
    // from rest, with none of the climb counted as falling.
    airTime = 0.0f;
    crouching = false;
    if (speed > 0.0f && horizontalLength(localvelocity) / speed >= kMovingShare) {
        stepSound(climbloop);
    }
    const glm::vec3 toLadder = ladderposition - transform().position();
    const glm::vec3 flat{toLadder.x, 0.0f, toLadder.z};
    // The pull has a constant strength, so without a dead zone the body would jitter across the
    // line. At 2 m/s and 60 frames a second one step is about 0.033 m, less than the 0.05 m zone.
    addVector = glm::length(flat) > kLadderSnap ? glm::normalize(flat) : glm::vec3(0.0f);
    // Switched off while this method turns the body itself; onUpdate switches it on again once the
    // climb ends.
    if (playerrotate* r = rotatescript.get()) r->setEnabled(false);
    const engine::Input* input = engine::Input::find(world());
    const float v = input != nullptr ? input->getAxis("Vertical") : 0.0f;
    moveDirection = (v * normalisedOrZero(climbdirection) + addVector) * climbspeed;
    verticalSpeed_ = 0.0f;
    const glm::vec3 facing{ladderforward.x, 0.0f, ladderforward.z};
    if (glm::length(facing) > 0.0f) {
        // Yaw is measured from +z towards +x, hence x before z: a ladder facing (1, 0, 0) gives 90
        // degrees. A ladderforward without a horizontal part has no yaw, so the rotation is then
        // left alone.
        const float yaw = glm::degrees(std::atan2(facing.x, facing.z));
        const glm::quat want = engine::eulerToQuat({0.0f, yaw, 0.0f});
        transform().setRotation(
            glm::slerp(transform().rotation(), want, std::min(dt * 8.0f, 1.0f)));
    }
}

// Fills moveDirection from targetDirection, which onUpdate must have set, and from the vertical
// speed kept between frames. The sounds are chosen before speed is updated, so they follow the
// speed of the previous frame.
void playercontroller::walk(float dt, float h, float v) {
    (void)h;
    (void)v;
    const engine::Input* input = engine::Input::find(world());
    const auto held = [input](const char* name) {
        return input != nullptr && input->getButton(name);
    };
    engine::CharacterController* body = controller.get();
    const bool grounded = body != nullptr && body->isGrounded();
    const auto now = static_cast<float>(world().time().timeSinceLevelLoad());

    if (grounded) {
        airTime = 0.0f;
        if (input != nullptr && input->getButtonDown("Crouch")) crouchcheck();
        applyStance();
        // A small push down keeps the capsule on the ground, so it reads grounded each frame.
        verticalSpeed_ = -gravity * dt;
        if (held("Jump") && now > nextjump) {
            nextjump = now + jumpinterval;
            // Despite its name, jumpHeight is a speed: 2 m/s against a gravity of 20 rises about
            // 2² / (2 × 20) = 0.1 m.
            verticalSpeed_ = jumpHeight;
            if (engine::AudioSource* a = myAudioSource2.get(); a != nullptr && jumpclip) {
                a->playOneShot(jumpclip);
            }
            // A jump from a crouch also stands up, if there is head room. The capsule and camera
            // follow at the next grounded applyStance.
            if (crouching) crouchcheck();
            setJumpFlag(true);
        } else {
            setJumpFlag(false);
        }
        const bool moving = speed > 0.0f && horizontalLength(localvelocity) / speed >= kMovingShare;
        if (moving) {
            // Exact comparison works because speed is assigned straight from these fields and
            // never calculated.
            if (speed == runspeed) {
                stepSound(runloop);
            } else if (speed == crouchspeed) {
                stepSound(crouchloop);
            } else {
                stepSound(walkloop);
            }
        } else {
            pauseSteps();
        }
    } else {
        airTime += dt;
        verticalSpeed_ -= gravity * dt;
        // Pushed forward on every airborne frame, so the wait really counts from the landing:
        // touching down at 10 s with an interval of 1.5 s allows the next jump just after 11.5 s.
        nextjump = now + jumpinterval;
        pauseSteps();
    }

    // Needs real forward motion of more than 0.5 m/s, so a run starts out of a walk and ends when
    // the body is stopped by a wall, walks backwards or moves purely sideways.
    if (held("Fire2") && canrun && canrun2 && !crouching && localvelocity.z > 0.5f) {
        running = true;
        speed = runspeed;
    } else {
        running = false;
        speed = crouching ? crouchspeed : normalspeed;
    }
    moveDirection = targetDirection * speed;
    moveDirection.y = verticalSpeed_;
}

// walk calls this on grounded frames only, so a flag raised at the jump stays up through the
// flight and drops on the first grounded frame without a new jump.
void playercontroller::setJumpFlag(bool jumped) {
    if (engine::Animator* a = weaponanimator.get()) a->setBool("jump", jumped);
    if (engine::Animator* a = headanimator.get()) a->setBool("jump", jumped);
}

void playercontroller::driveAnimators(bool grounded) {
    const float moving = glm::length(localvelocity);
    for (engine::Animator* a : {weaponanimator.get(), headanimator.get()}) {
        if (a == nullptr) continue;
        a->setBool("grounded", grounded);
        a->setFloat("speed", moving, dampTime, kAnimatorStep);
    }
}

// Derives everything that depends on crouching, and may be called every frame. canrun2 and
// canclimb are overwritten here, so a value set elsewhere lasts only until the next grounded
// frame; canrun is left untouched.
void playercontroller::applyStance() {
    engine::CharacterController* body = controller.get();
    const float height = crouching ? crouchHeight : normalHeight;
    if (body != nullptr && body->height() != height) {
        body->setHeight(height);
        // Half the height keeps the capsule's foot at the object's origin: height 2 is centred at
        // 1, height 1 at 0.5. Changing one without the other would lift the body or sink it into
        // the floor.
        body->setCenter({0.0f, height * 0.5f, 0.0f});
    }
    cameranextposition = crouching ? cameralowposition : camerahighposition;
    canrun2 = !crouching;
    canclimb = !crouching;
}

// The ray starts at the body's origin, which is the capsule's foot, and its 2.2 m reach a little
// above the standing height of 2 m. A hit leaves the stance as it is; without physics the toggle
// goes through.
void playercontroller::crouchcheck() {
    engine::Physics* physics = engine::Physics::find(world());
    const glm::vec3 from = transform().position();
    bool blocked = false;
    if (physics != nullptr) {
        blocked = physics->raycast(from, {0.0f, 1.0f, 0.0f}, kHeadRoom,
                                   static_cast<engine::LayerMask>(mask));
    }
    if (!blocked) crouching = !crouching;
}

void playercontroller::Damage(float damage) {
    if (engine::GameObject* o = recoilCamera.get()) {
        if (camerarotate* c = o->getComponent<camerarotate>()) c->dorecoil(damage / 3.0f);
    }
    engine::AudioSource* steps = myAudioSource.get();
    engine::AudioSource* cry = myAudioSource2.get();
    // Tested before the points are taken, so the hit that kills can still be heard. Two sounds are
    // needed at least, because index 0 is left out of the draw.
    if ((steps == nullptr || !steps->isPlaying()) && hitpoints >= 0.0f && cry != nullptr &&
        hurtsounds.size() >= 2) {
        // Never the same cry twice running: the last one waits at the front.
        const int pick = world().random().range(1, static_cast<int>(hurtsounds.size()));
        const auto at = static_cast<std::size_t>(pick);
        cry->setPitch(world().random().range(kHurtPitchLow, kHurtPitchHigh));
        cry->playOneShot(hurtsounds[at]);
        // With cries A, B, C, drawing index 2 plays C and leaves C, B, A, so the next draw is
        // between B and A.
        std::swap(hurtsounds[at], hurtsounds[0]);
    }
    hitpoints -= damage;
    engine::log::debug("playercontroller:: hit points " + std::to_string(hitpoints));
}

// Can be called every frame: a loop that is already playing is left alone, a different one
// replaces it, and a paused one carries on where pauseSteps left it.
void playercontroller::stepSound(const engine::AssetRef<engine::AudioClip>& loop) {
    engine::AudioSource* a = myAudioSource.get();
    if (a == nullptr || !loop) return;
    if (a->clip().asset != loop.asset) {
        a->setClip(loop);
        a->setLoop(true);
        a->play();
    } else if (a->isPaused()) {
        a->unPause();
    } else if (!a->isPlaying()) {
        a->setLoop(true);
        a->play();
    }
}

void playercontroller::pauseSteps() {
    if (engine::AudioSource* a = myAudioSource.get(); a != nullptr && a->isPlaying()) a->pause();
}

// dead_ is set first. The replacement is spawned while this body's position and rotation can still
// be read, and the destroy comes last.
void playercontroller::die() {
    dead_ = true;
    pauseSteps();
    if (engine::GameObject* tmpl = Deadplayer.get()) {
        world().instantiate(*tmpl, transform().position(), transform().rotation());
    }
    engine::log::info("playercontroller:: the player died");
    // Lost a second on, on the level's own timed call: the body is gone by then.
    if (GameManager* level = GameManager::Instance.get()) level->PlayerDied(kLevelLostDelay);
    world().destroy(gameObject());
}

// The opacity follows the hit points lost out of a fixed 1000, whatever maxhitpoints is: 600
// points left give 0.4. With atOnce the image is simply cleared.
void playercontroller::fadePainFlash(float dt, bool atOnce) {
    engine::Image* flash = painflashtexture.get();
    if (flash == nullptr) return;
    const float target = atOnce ? 0.0f : std::clamp(1.0f - hitpoints / 1000.0f, 0.0f, 1.0f);
    if (atOnce) {
        flash->color.a = target;
        return;
    }
    // A constant rate, so kFlashTime is the time for the full range from 0 to 1; a change of 0.4
    // takes 0.2 s. The min and max below stop it exactly on the target.
    const float step = dt / kFlashTime;
    const float a = flash->color.a;
    flash->color.a = a < target ? std::min(a + step, target) : std::max(a - step, target);
}

}  // namespace game
