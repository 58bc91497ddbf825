/*
 * Runs the gun in the player's hands: it eases the pose and the cameras' fields of view, and
 * carries out shots, reloads, grenade throws and melee swings. onStart() fills the magazine from
 * the level, then onstart() hands the shot figures to the raycastfire; doNormal() repeats that
 * second part. onUpdate() turns held buttons and the body's state into the target pose and the
 * flags canfire and canaim. The timed steps are coroutines that report back through isreloading
 * and retract, and a clip playing on the gun's own Animation holds off fire(), reload(), throws
 * and swings.
 */
#include "game/weapon/genericShooter.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/level/GameManager.h"
#include "game/weapon/CameraControllesAssaults.h"
#include "game/weapon/camerarotate.h"
#include "game/weapon/playercontroller.h"
#include "game/weapon/raycastfire.h"
#include "game/weapon/weaponselector.h"

namespace game {
namespace {

// The shell leaves the ejection port sideways and up, spinning, in its own axes.
constexpr glm::vec3 kShellForce{30.0f, 80.0f, 0.0f};
constexpr glm::vec3 kShellTorque{500.0f, 20.0f, 800.0f};
constexpr float kMuzzleFlashSeconds = 0.05f;
// A grenade is thrown at most this often, in seconds since the level loaded.
constexpr float kGrenadeInterval = 1.0f;

// Interpolation factors above 1 would overshoot the target on a long frame.
float factor(float f) {
    // For the 2 * dt used on the fields of view, the cap takes hold on frames longer than half a
    // second.
    return std::min(f, 1.0f);
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float distance = glm::length(d);
    // Within one step the result is the target itself, so the pose comes to rest exactly: from 0
    // to 1 with steps of 0.4 it goes 0.4, 0.8, 1. The zero test keeps the division below valid
    // even for a negative maxStep.
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + d * (maxStep / distance);
}

// Normalised linear interpolation, the shorter way round.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
    // q and -q are the same rotation, and a negative dot product means the other sign is nearer.
    // Without the flip the blend would go the long way round and could shrink to almost zero
    // length, which cannot be normalised.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

// Takes the source over: clip, loop and volume are overwritten, while the pitch stays as it was.
// With no clip set, the source is left untouched.
void playOnce(engine::AudioSource* source, const engine::AssetRef<engine::AudioClip>& clip) {
    if (source == nullptr || !clip || !source->isActiveAndEnabled()) return;
    source->setClip(clip);
    source->setLoop(false);
    source->setVolume(1.0f);
    source->play();
}

void stopSource(engine::AudioSource* source) {
    if (source != nullptr) source->stop();
}

bool inPlay() {
    // A scene without a GameManager counts as not in play, so onUpdate() does nothing there.
    const GameManager* level = GameManager::Instance.get();
    return level != nullptr && level->Check_GameState == GameManager::GameStates::InGame;
}

}  // namespace

void genericShooter::describe(engine::TypeBuilder<genericShooter>& t) {
    t.field("normalposition", &genericShooter::normalposition);
    t.field("aimposition", &genericShooter::aimposition);
    t.field("retractPos", &genericShooter::retractPos);
    t.field("aimFOV", &genericShooter::aimFOV);
    t.field("normalFOV", &genericShooter::normalFOV);
    t.field("weaponnormalFOV", &genericShooter::weaponnormalFOV);
    t.field("weaponaimFOV", &genericShooter::weaponaimFOV);
    t.field("speed", &genericShooter::speed);
    t.field("myAudioSource", &genericShooter::myAudioSource);
    t.field("fireAudioSource", &genericShooter::fireAudioSource);
    t.field("emptySound", &genericShooter::emptySound);
    t.field("fireSound", &genericShooter::fireSound);
    t.field("readySound", &genericShooter::readySound);
    t.field("reloadSound", &genericShooter::reloadSound);
    t.field("projectilecount", &genericShooter::projectilecount);
    t.field("inaccuracy", &genericShooter::inaccuracy);
    t.field("spreadNormal", &genericShooter::spreadNormal);
    t.field("spreadAim", &genericShooter::spreadAim);
    t.field("force", &genericShooter::force);
    t.field("damage", &genericShooter::damage);
    t.field("range", &genericShooter::range);
    t.field("smoothdamping", &genericShooter::smoothdamping);
    t.field("recoil", &genericShooter::recoil);
    t.field("fireAnim", &genericShooter::fireAnim);
    t.field("fireAnimSpeed", &genericShooter::fireAnimSpeed);
    t.field("reloadAnim", &genericShooter::reloadAnim);
    t.field("readyAnim", &genericShooter::readyAnim);
    t.field("hideAnim", &genericShooter::hideAnim);
    t.field("shell", &genericShooter::shell);
    t.field("shellPos", &genericShooter::shellPos);
    t.field("shellejectdelay", &genericShooter::shellejectdelay);
    t.field("ammo", &genericShooter::ammo);
    // The authored value lasts until onStart(), which replaces it with the level's figure.
    t.field("clipSize", &genericShooter::clipSize);
    t.field("muzzle", &genericShooter::muzzle);
    t.field("clipShell", &genericShooter::clipShell);
    t.field("weaponcamera", &genericShooter::weaponcamera);
    t.field("recoilCamera", &genericShooter::recoilCamera);
    t.field("runXrotation", &genericShooter::runXrotation);
    t.field("runYrotation", &genericShooter::runYrotation);
    t.field("runposition", &genericShooter::runposition);
    t.field("grenadethrower", &genericShooter::grenadethrower);
    t.field("meleeweapon", &genericShooter::meleeweapon);
    t.field("rayfirer", &genericShooter::rayfirer);
    t.field("player", &genericShooter::player);
    t.method("fire", &genericShooter::fire);
    t.method("reload", &genericShooter::reload);
    t.method("SetBulletsInPreLF", &genericShooter::SetBulletsInPreLF);
    t.method("pickAmmo", &genericShooter::pickAmmo);
    t.method("doNormal", &genericShooter::doNormal);
    t.method("doRetract", &genericShooter::doRetract);
}

void genericShooter::onCreate() {
    Instance = handle<genericShooter>();
    // If either object is unset its handle stays empty. onstart() tries again for the ray cast but
    // not for the camerarotate, without which fire() leaves out the kick.
    if (engine::GameObject* o = rayfirer.get()) weaponfirer = o->getComponent<raycastfire>();
    if (engine::GameObject* o = recoilCamera.get())
        cameracontroller = o->getComponent<camerarotate>();
    myanimation = gameObject().getComponentInChildren<engine::Animation>(true);
}

void genericShooter::onStart() {
    if (!GameManager::Instance) {
        engine::log::error("genericShooter:: '" + gameObject().name() +
                           "' is not in a level scene (no GameManager); the gun does not start");
        // Disabling also shuts out fire() and reload(), since both test isActiveAndEnabled().
        setEnabled(false);
        return;
    }
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    // Assigned from right to left: clipSize takes the level's figure and currentammo the same one,
    // so the gun starts with a full magazine. A level figure of 10 makes both 10.
    currentammo = clipSize = GameManager::Bullets_Present;
    if (engine::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Readies the gun, at the start and again on doNormal(). It may run many times: handles already
// found are kept and empty ones are looked up again.
void genericShooter::onstart() {
    stopSource(myAudioSource.get());
    stopSource(fireAudioSource.get());
    if (!weaponfirer) {
        if (engine::GameObject* o = rayfirer.get()) weaponfirer = o->getComponent<raycastfire>();
    }
    if (raycastfire* f = weaponfirer.get()) {
        // The gun owns these figures and the ray cast works on copies, so a later change to
        // damage, range, force or projectilecount arrives there with the next onstart(). The
        // inaccuracy is also copied in onUpdate().
        f->inaccuracy = inaccuracy;
        f->damage = damage;
        f->range = range;
        f->force = force;
        f->projectilecount = projectilecount;
    }
    if (!playercontrol) {
        if (engine::GameObject* o = player.get())
            playercontrol = o->getComponent<playercontroller>();
    }
    if (!inventory) {
        if (engine::GameObject* o = player.get()) inventory = o->getComponent<weaponselector>();
        // The gun's own reserve joins the selector's reserve for it once.
        if (weaponselector* s = inventory.get()) s->InitCurrentWeaponAmmo(ammo);
    }
    // Hidden first, so the sight stays off if the reload branch below returns early; onUpdate()
    // shows it again after the reload.
    if (weaponselector* s = inventory.get()) s->showAIM(false);
    // Has to come before the reload below, because reload() returns at once while a clip is
    // playing.
    if (engine::Animation* a = myanimation.get()) a->stop();
    if (isreloading) {
        // Hidden in the middle of a reload, whose steps stopped with it: start it over.
        isreloading = false;
        // Works only with isreloading already cleared, as reload() refuses while it is set. The
        // return then skips the ready clip and sound, which would cut into those of the reload.
        reload();
        return;
    }
    engine::setActive(clipShell, true);
    playOnce(myAudioSource.get(), readySound);
    playAnim(readyAnim);
    canaim = canfire = true;
    if (weaponselector* s = inventory.get()) s->showAIM(true);
}

void genericShooter::onUpdate() {
    if (!inPlay()) return;
    const engine::Input* input = engine::Input::find(world());
    auto held = [input](const char* button) {
        // Without an Input no button counts as held, and the pose and views still ease.
        return input != nullptr && input->getButton(button);
    };
    const engine::Time& time = world().time();
    const float dt = time.deltaTime;

    // A held button asks again every frame; reload() turns those calls away while a clip plays or
    // a reload is running. A full magazine or an empty reserve starts nothing here.
    if (held("Reload") && currentammo != clipSize && ammo > 0) reload();
    const float step = speed * dt;
    // Runs before the branches that set inaccuracy, so a new value reaches the ray cast on the
    // next update.
    if (raycastfire* f = weaponfirer.get()) f->inaccuracy = inaccuracy;

    if (engine::Camera* cam = mainCamera()) {
        // Covers a share of the remaining gap, so the view slows as it nears the target: from 60
        // towards 40 with dt 0.02 the share is 0.04 and the first step goes to 59.2.
        cam->fieldOfView += (nextField - cam->fieldOfView) * factor(2.0f * dt);
    }
    if (engine::Camera* cam = weaponcamera.get()) {
        cam->fieldOfView += (weaponnextfield - cam->fieldOfView) * factor(2.0f * dt);
    }

    weaponselector* selector = inventory.get();
    if (selector != nullptr) selector->currentammo = currentammo;

    // A throw or a swing already under way is let finish before another starts.
    if (held("ThrowGrenade") && !animationPlaying() && !retract && grenadethrower &&
        selector != nullptr && selector->grenade > 0) {
        const auto now = static_cast<float>(time.timeSinceLevelLoad());
        // After a throw at 10.0 the next is refused up to and including 11.0. The time is kept on
        // the selector, so guns that share a selector also share the pause.
        if (now - selector->lastGrenade > kGrenadeInterval) {
            selector->lastGrenade = now;
            startRoutine(setThrowGrenade());
        }
    }
    if (held("Melee") && !animationPlaying() && !retract && meleeweapon) {
        startRoutine(setMelee());
    }

    const playercontroller* body = playercontrol.get();
    const bool runs = body != nullptr && body->running;
    // Retracting wins over running, and running over the normal pose. canfire is set again by the
    // other branches, but canaim is not: the routine that ends the retraction has to restore it.
    // wantedrotation keeps its last value meanwhile.
    if (retract) {
        canaim = canfire = false;
        // Twice the usual pace: with speed 5 and dt 0.02 the gun moves at most 0.2 this frame
        // instead of 0.1.
        poseTowards(retractPos, 2.0f * step);
        nextField = normalField();
        weaponnextfield = weaponnormalFOV;
    } else if (runs) {
        canfire = false;
        poseTowards(runposition, step);
        wantedrotation = {runXrotation, runYrotation, 0.0f};
        nextField = normalField();
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = glm::vec3(0.0f);
        if (held("Aim") && canaim) {
            // There is no aim pose: holding the button keeps the pose and the views as they are.
            engine::log::debug("its  not aiming");
        } else {
            inaccuracy = spreadNormal;
            poseTowards(normalposition, step);
            nextField = normalField();
            weaponnextfield = weaponnormalFOV;
        }
    }
    engine::Transform& t = transform();
    t.setLocalRotation(
        nlerp(t.localRotation(), engine::eulerToQuat(wantedrotation), factor(3.0f * step)));

    // Must follow the branches above, which may just have set canfire to true. With an empty
    // magazine but some reserve left canfire stays as it is, and fire() refuses on currentammo
    // instead.
    if (currentammo <= 0 && ammo <= 0) canfire = canreload = false;
    if (selector != nullptr) {
        // canfire is false while the body runs or the gun is retracted, so the sight goes off in
        // those states as well as during a reload.
        selector->showAIM(!isreloading && canfire && weaponnextfield != weaponaimFOV);
    }
}

void genericShooter::fire() {
    if (!isActiveAndEnabled()) return;
    // The fire clip itself counts as a playing animation, so its running time spaces the shots. No
    // clip set means no such pause.
    const bool refused = animationPlaying() || !canfire || isreloading || currentammo <= 0;
    if (!refused) {
        engine::Random& random = world().random();
        engine::Transform& t = transform();
        glm::vec3 p = t.localPosition();
        p.z += random.range(-0.05f, -0.01f);  // the model jumps back; the pose brings it forward
        t.setLocalPosition(p);
        if (camerarotate* cam = cameracontroller.get()) {
            // The same sum as camerarotate::dorecoil(): a recoil of 5 at dt 0.02 raises the pitch
            // by 2 degrees. Nothing is clamped here; camerarotate does that in its own update.
            cam->rotationY += recoil * world().time().deltaTime * 20.0f;
        }
        startRoutine(flashthemuzzle());
        // Shots after the quota was reached are not the win's.
        GameManager* level = GameManager::Instance.get();
        // Read before the ray cast, because the shot that reaches the quota still has to count.
        // The bottle count is taken before as well: 3 before and 4 after tells noteShot() that
        // this shot hit. That needs the ray cast to raise the count before its fire() returns.
        const bool counted = level != nullptr && !level->targetreached;
        const int broken = level != nullptr ? level->ShotBottlesCount : 0;
        if (raycastfire* f = weaponfirer.get()) f->fire();
        if (counted) level->noteShot(level->ShotBottlesCount > broken);
        if (engine::AudioSource* source = fireAudioSource.get();
            source != nullptr && fireSound && source->isActiveAndEnabled()) {
            source->setClip(fireSound);
            // Varies the sound from shot to shot; a random value of 0.5 gives a pitch of 0.95.
            source->setPitch(0.9f + 0.1f * random.value());
            source->play();
        }
        playAnim(fireAnim, fireAnimSpeed);
        // The last round brings this to 0, and fire() then refuses until a reload has filled the
        // magazine.
        currentammo -= 1;
        startRoutine(ejectshell(shellejectdelay));
    }
    engine::AudioSource* general = myAudioSource.get();
    if (general != nullptr && !general->isPlaying()) playOnce(general, emptySound);
}

void genericShooter::reload() {
    if (animationPlaying() || !canreload || isreloading || !isActiveAndEnabled()) return;
    float length = 0.0f;
    if (const engine::Animation* a = myanimation.get(); a != nullptr && !reloadAnim.empty()) {
        // Without an Animation or a clip name the length stays 0, and both routines below are
        // given waits of zero.
        length = a->clipLength(reloadAnim);
    }
    startRoutine(setreload(length));
    // Half the clip, the same moment at which setreload() fills the magazine: with a 2 second clip
    // the shell object returns and the rounds arrive after 1 second.
    startRoutine(deactivateShell(length * 0.5f));
    playOnce(myAudioSource.get(), reloadSound);
    playAnim(reloadAnim);
}

void genericShooter::SetBulletsInPreLF() {
    if (!gameObject().activeInHierarchy()) {
        engine::log::warn("genericShooter:: '" + gameObject().name() +
                          "' is hidden; the magazine is not refilled");
        return;
    }
    // Goes round the tests in reload() and plays neither clip nor sound. The rounds still come out
    // of the reserve, 0.05 seconds in, and the gun is free again after 0.1.
    startRoutine(setreload(0.1f));
}

void genericShooter::pickAmmo(int inventoryAmmo) {
    // Replaces the reserve and does not add to it, so the caller passes the new total. The
    // magazine is not touched.
    ammo = inventoryAmmo;
}

void genericShooter::doNormal() {
    onstart();
}

void genericShooter::doRetract() {
    // Plays the hide clip and no more: the `retract` flag, which moves the gun to retractPos,
    // stays as it is. While the clip runs, shots and reloads are refused.
    playAnim(hideAnim);
}

engine::Routine genericShooter::setreload(float waitTime) {
    // Climbing and weapon changes are locked until the last lines of this routine. The handles are
    // read afresh after each wait, since the body or the selector may be gone by then.
    if (playercontroller* b = playercontrol.get()) b->canclimb = false;
    if (weaponselector* s = inventory.get()) s->canswitch = false;
    isreloading = true;
    canaim = false;
    co_await engine::wait(waitTime * 0.5);
    // The rounds left in the magazine are not kept.
    const int taken = std::min(clipSize, ammo);
    // With clipSize 10 and a reserve of 25, a magazine of 3 becomes 10 and the reserve 15; with a
    // reserve of 4 they become 4 and 0.
    currentammo = taken;
    ammo -= taken;
    // The selector holds its own figure for this gun's reserve and has to be told, or the two
    // would drift apart.
    if (weaponselector* s = inventory.get()) s->UpdateCurrentWeaponAmmo(ammo);
    // The rounds are in, but isreloading stays set through this second half, so fire() still
    // refuses.
    co_await engine::wait(waitTime * 0.5);
    isreloading = false;
    canaim = true;
    if (weaponselector* s = inventory.get()) s->canswitch = true;
    if (playercontroller* b = playercontrol.get()) b->canclimb = true;
}

engine::Routine genericShooter::deactivateShell(float waitTime) {
    engine::setActive(clipShell, false);
    co_await engine::wait(waitTime);
    engine::setActive(clipShell, true);
}

engine::Routine genericShooter::ejectshell(float waitTime) {
    co_await engine::wait(waitTime);
    // Looked up after the delay, not before it, because either object may be destroyed while the
    // routine waits.
    const engine::GameObject* casing = shell.get();
    const engine::GameObject* port = shellPos.get();
    if (casing == nullptr || port == nullptr) co_return;
    engine::GameObject& copy =
        world().instantiate(*casing, port->transform().position(), port->transform().rotation());
    // A shell template without a Rigidbody is still placed at the port, but gets no push.
    if (engine::Rigidbody* body = copy.getComponent<engine::Rigidbody>()) {
        body->addRelativeForce(kShellForce);
        body->addRelativeTorque(kShellTorque);
    }
}

engine::Routine genericShooter::flashthemuzzle() {
    engine::GameObject* flash = muzzle.get();
    if (flash == nullptr) co_return;
    glm::vec3 e = flash->transform().localEulerAngles();
    // A random roll keeps successive flashes from looking alike; the other two angles stay as
    // authored.
    e.z = world().random().range(0.0f, 360.0f);
    flash->transform().setLocalEulerAngles(e);
    flash->setActive(true);
    co_await engine::wait(kMuzzleFlashSeconds);
    // Goes through the handle and not through `flash`, which may no longer point to a live object
    // after the wait.
    engine::setActive(muzzle, false);
}

engine::Routine genericShooter::setThrowGrenade() {
    engine::GameObject* thrower = grenadethrower.get();
    if (thrower == nullptr) co_return;
    // While this is set onUpdate() lowers the gun and starts no further throw or swing. It has to
    // be cleared below, or the gun would stay down.
    retract = true;
    thrower->setActive(true);
    // Hands the throw itself to the attachment; this routine only times the gun's absence by the
    // length of the clip and does not change the selector's grenade count.
    thrower->broadcastMessage("throwstuff");
    float length = 0.0f;
    if (const auto* a = thrower->getComponentInChildren<engine::Animation>()) {
        length = a->clipLength("throwAnim");
    }
    co_await engine::wait(length);
    retract = false;
    canaim = true;
    engine::setActive(grenadethrower, false);
}

engine::Routine genericShooter::setMelee() {
    engine::GameObject* knife = meleeweapon.get();
    // A knife that is already active belongs to a swing under way. Returning before `retract` is
    // touched leaves that flag to the routine that set it.
    if (knife == nullptr || knife->activeSelf()) co_return;
    retract = true;
    knife->setActive(true);
    knife->broadcastMessage("melee");
    float length = 0.0f;
    if (const auto* a = knife->getComponentInChildren<engine::Animation>()) {
        length = a->clipLength("knifeAttack");
    }
    // The gun stays down for the length of the clip; with no Animation below the knife the wait is
    // zero.
    co_await engine::wait(length);
    retract = false;
    canaim = true;
    engine::setActive(meleeweapon, false);
}

bool genericShooter::animationPlaying() const {
    const engine::Animation* a = myanimation.get();
    // A gun without an Animation never counts as busy, so this test holds nothing back there.
    return a != nullptr && a->isPlaying();
}

void genericShooter::playAnim(const std::string& clip, float pace) {
    engine::Animation* a = myanimation.get();
    // An empty clip name means that the gun has no such clip, and whatever is playing goes on.
    if (a != nullptr && !clip.empty() && a->isActiveAndEnabled()) a->play(clip, pace);
}

engine::Camera* genericShooter::mainCamera() {
    engine::Camera* cam = mainCamera_.get();
    // The camera found earlier is kept while it is active, which saves a search each frame. One
    // that was destroyed or switched off is looked up again.
    if (cam != nullptr && cam->isActiveAndEnabled()) return cam;
    cam = engine::Camera::main(world());
    // Without a camera tagged as the main one the engine offers the first camera, which may
    // be the gun's own.
    if (cam == weaponcamera.get()) cam = nullptr;
    // Storing null is fine: the next call then searches again, and until a camera is found
    // onUpdate() leaves out the main view's easing.
    mainCamera_ = cam;
    return cam;
}

float genericShooter::normalField() const {
    // With an aim camera present its shared target decides, which is how its zoom reaches the main
    // camera: a target of 40 there becomes nextField on the next update. Otherwise the gun's
    // authored normalFOV holds.
    return CameraControllesAssaults::myScript ? CameraControllesAssaults::_targetFieldOfView
                                              : normalFOV;
}

void genericShooter::poseTowards(const glm::vec3& target, float maxStep) {
    engine::Transform& t = transform();
    // Moves at a steady pace in the parent's space, unlike the fields of view and the rotation,
    // which slow down as they near their targets.
    t.setLocalPosition(moveTowards(t.localPosition(), target, maxStep));
}

}  // namespace game
