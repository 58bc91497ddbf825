#include "game/level/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"
#include "game/weapon/CameraControllesAssaults.h"
#include "game/weapon/genericShooter.h"
#include "game/weapon/raycastfire.h"

namespace game {
namespace {

constexpr int kTapFinger = 7;
// The drag alternates between two fingers so a fresh one can go down as the old one lifts.
constexpr int kDragFingers[2] = {8, 9};
// The aim camera's drag sensitivity: its target field of view over this, degrees per pixel,
// shared among the fingers down (one finger gets half).
constexpr float kPixelsPerDegree = 400.0f;
// Where on a bottle to aim, in its own frame: the middle of the body, below the neck.
constexpr glm::vec3 kAimPoint{0.0f, 0.2f, 0.0f};
constexpr float kBottleRadius = 0.14f;
// The part of the bottle's half-width the ray may be off and still be fired.
constexpr float kFireTolerance = 0.45f;

float degrees(float radians) {
    return radians * 57.29578f;
}

// Yaw (to the right) and pitch (up) of a direction, degrees.
glm::vec2 anglesOf(const glm::vec3& d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {degrees(std::atan2(d.x, d.z)), degrees(std::atan2(d.y, flat))};
}

float wrap180(float a) {
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

bool broken(const engine::GameObject& bottle) {
    const glm::vec3& s = bottle.transform().localScale();
    return std::abs(s.x) < 1e-4f || std::abs(s.y) < 1e-4f || std::abs(s.z) < 1e-4f;
}

bool inPlay(const engine::World& world) {
    const GameManager* level = GameManager::Instance.get();
    return level != nullptr && level->Check_GameState == GameManager::GameStates::InGame &&
           world.time().timeScale != 0.0f;
}

// Whether the gun would take a shot now; read from its public state only.
bool gunReady(const genericShooter& gun) {
    if (!gun.isActiveAndEnabled() || !gun.canfire || gun.isreloading || gun.retract ||
        gun.currentammo <= 0)
        return false;
    const engine::Animation* anim = gun.myanimation.get();
    return anim == nullptr || !anim->isPlaying();
}

// Whether a ray from `origin` to `point` on `bottle` meets the bottle before anything else: a
// bottle behind a wall or a door cannot be shot.
bool inSight(engine::World& world, const glm::vec3& origin, const glm::vec3& point,
             const engine::GameObject& bottle) {
    engine::Physics* physics = engine::Physics::find(world);
    if (physics == nullptr) return true;
    const glm::vec3 d = point - origin;
    const float length = glm::length(d);
    engine::RaycastHit hit;
    if (length < 1e-3f || !physics->raycast(origin, d / length, hit, length + 1.0f)) return true;
    for (const engine::GameObject* o = hit.gameObject(); o != nullptr; o = o->parent()) {
        if (o == &bottle) return true;
    }
    return hit.distance > length;
}

}  // namespace

AutoplayBot& AutoplayBot::install(engine::World& world) {
    auto bot = std::make_unique<AutoplayBot>(world);
    AutoplayBot& ref = *bot;
    world.services().provide<engine::AutoplayControl>(std::move(bot));
    return ref;
}

AutoplayBot* AutoplayBot::find(engine::World& world) {
    return dynamic_cast<AutoplayBot*>(world.services().find<engine::AutoplayControl>());
}

AutoplayBot::AutoplayBot(engine::World& world) : world_(world) {
    hook_ = world_.addHook(engine::FramePhase::EndOfFrame, [this](float) { step(); });
}

AutoplayBot::~AutoplayBot() {
    world_.removeHook(hook_);
}

void AutoplayBot::playLikeAPerson(const HumanTraits& traits, std::uint64_t seed) {
    human_ = std::make_unique<HumanPlayer>(traits, seed);
    target_ = {};
    offerSeenAt_ = -1.0;
}

void AutoplayBot::playPerfectly() {
    human_.reset();
    target_ = {};
}

void AutoplayBot::answerOffer(engine::Input& input) {
    const engine::UiSystem* ui = engine::UiSystem::find(world_);
    if (ui == nullptr || ui->findVisibleElement("ReviveBtn") == nullptr) {
        offerSeenAt_ = -1.0;
        return;
    }
    const double now = world_.time().timeSinceLevelLoad();
    if (offerSeenAt_ < 0.0) offerSeenAt_ = now;
    if (now < human_->answersOfferAt(static_cast<float>(offerSeenAt_))) return;
    if (tapState_ != TapState::Idle) return;
    const bool take = human_->takesSecondChance();
    if (tap(input, take ? "ReviveBtn" : "NoThanksBtn")) {
        ++(take ? secondChancesTaken_ : secondChancesDeclined_);
        offerSeenAt_ = -1.0;
    }
}

void AutoplayBot::setAutoplay(bool on) {
    if (on_ == on) return;
    on_ = on;
    if (!on) {
        if (engine::Input* input = engine::Input::find(world_)) liftFingers(*input);
        target_ = {};
    }
}

void AutoplayBot::step() {
    engine::Input* input = engine::Input::find(world_);
    if (!on_ || input == nullptr) return;
    advanceTap(*input);
    liftingFinger_ = false;
    if (human_) answerOffer(*input);
    CameraControllesAssaults* aim = CameraControllesAssaults::myScript.get();
    if (aim == nullptr || !aim->isActiveAndEnabled() || !inPlay(world_)) {
        // Between levels, paused or on a popup: a finger left down would drag the next view.
        liftFingers(*input);
        target_ = {};
        return;
    }
    playLevel(*input, *aim);
}

void AutoplayBot::playLevel(engine::Input& input, CameraControllesAssaults& aim) {
    const genericShooter* gun = genericShooter::Instance.get();
    const raycastfire* rayfirer = gun ? gun->weaponfirer.get() : nullptr;
    // The shot leaves along the ray firer's axis; without one the rig's is the best guess.
    const engine::Transform& view = rayfirer ? rayfirer->transform() : aim.transform();
    const glm::vec3 origin = view.position();
    const glm::vec3 forward = glm::normalize(view.forward());

    engine::GameObject* bottle = target_.get();
    bool fresh = false;
    if (bottle == nullptr || !bottle->activeInHierarchy() || broken(*bottle) ||
        !inSight(world_, origin, bottle->transform().transformPoint(kAimPoint), *bottle)) {
        bottle = chooseTarget(origin, forward);
        target_ = bottle;
        seenFrames_ = 0;
        velocity_ = glm::vec3(0.0f);
        fresh = true;
    }
    if (bottle == nullptr) return;

    // Velocity from the last frames, smoothed so one jerky frame does not throw the aim.
    const float dt = std::max(world_.time().deltaTime, 1e-4f);
    const glm::vec3 point = bottle->transform().transformPoint(kAimPoint);
    if (seenFrames_ > 0) {
        const glm::vec3 v = (point - lastPoint_) / dt;
        velocity_ = seenFrames_ == 1 ? v : velocity_ + (v - velocity_) * 0.5f;
    }
    lastPoint_ = point;
    ++seenFrames_;
    // A tap fed now fires in the input step two frames on, with the view and the bottle as they
    // stand after the next frame's updates.
    const glm::vec3 lead = point + velocity_ * dt;

    const float distance = glm::length(lead - origin);
    const glm::vec2 now = anglesOf(forward);
    glm::vec2 want = anglesOf(lead - origin);
    const float scale = std::abs(bottle->transform().localScale().x);
    const float angularTolerance =
        degrees(kBottleRadius * scale * kFireTolerance / std::max(distance, 0.1f));
    const float limit = human_ ? human_->traits().zoomDistance : zoomDistance;
    float turnLimit = maxTurnPerFrame;
    float dragLimit = maxDragPerFrame;
    if (human_) {
        const HumanTraits& person = human_->traits();
        if (fresh) {
            human_->noticed(static_cast<float>(world_.time().timeSinceLevelLoad()),
                            {wrap180(want.x - now.x), want.y - now.y});
        }
        // The person's figures are in pixels of their reference screen; the view's scale there.
        const float degreesPerPixel =
            CameraControllesAssaults::_targetFieldOfView / person.screenHeightPixels;
        const glm::vec3 toward = (lead - origin) / std::max(distance, 0.1f);
        const float speed =
            degrees(glm::length(glm::cross(velocity_, toward)) / std::max(distance, 0.1f));
        want += human_->aimOffset(degreesPerPixel, distance, speed);
        const glm::vec2 off{wrap180(want.x - now.x), want.y - now.y};
        if (!human_->update(static_cast<float>(world_.time().timeSinceLevelLoad()),
                            glm::length(off) < angularTolerance)) {
            // Still taking it in: the finger rests where it is.
            drag(input, glm::vec2(0.0f));
            return;
        }
        turnLimit = person.turnDegreesPerSecond * dt;
        dragLimit =
            person.dragPixelsPerSecond * dt * input.screenSize().y / person.screenHeightPixels;
    }
    // A metre of slack, so a bottle moving about the limit does not flick the scope on and off.
    const bool wantZoom = aim.zoomMode ? distance > limit - 1.0f : distance > limit;
    if (wantZoom != aim.zoomMode) tap(input, "ZoomBtn");

    // The view's error in yaw and pitch; turning the rig's target angles by it turns the view
    // by it, whatever pitch the recoil has left on the camera below.
    const glm::vec2 error{wrap180(want.x - now.x), want.y - now.y};
    const glm::vec2 turn = glm::clamp(error, glm::vec2(-turnLimit), glm::vec2(turnLimit));

    // The camera eases its smoothed angles by min(2 dt, 1) of the way to its targets each frame:
    // set the targets so next frame's smoothed angles land `turn` further on.
    const float ease = std::min(2.0f * dt, 1.0f);
    const glm::vec2 smoothed{aim.FinalRotWithLerp.x, aim.FinalRotWithLerp.y};
    const glm::vec2 targets{aim.rotationX, aim.rotationY};
    const glm::vec2 wanted = smoothed + turn / ease;
    const float k = CameraControllesAssaults::_targetFieldOfView / kPixelsPerDegree;
    // The drag that moves the targets there with `fingers` down, as far as a finger goes in a
    // frame, and the error it leaves at the shot.
    struct Move {
        glm::vec2 pixels;
        float miss;
    };
    const auto plan = [&](int fingers) {
        const float perPixel = k * 0.5f * static_cast<float>(fingers);
        // Touches are y-down and the pitch grows as the finger moves up.
        glm::vec2 pixels{(wanted.x - targets.x) / perPixel, -(wanted.y - targets.y) / perPixel};
        const float length = glm::length(pixels);
        if (length > dragLimit) pixels *= dragLimit / length;
        // A finger that has to be put down afresh moves nothing this time.
        const glm::vec2 seen = dragFits(input, pixels) ? pixels : glm::vec2(0.0f);
        glm::vec2 reached{targets.x + seen.x * perPixel, targets.y - seen.y * perPixel};
        reached.x = std::clamp(reached.x, std::min(aim._minXAngle + k, aim._maxXAngle + k),
                               std::max(aim._minXAngle + k, aim._maxXAngle + k));
        reached.y = std::clamp(reached.y, std::min(aim._minYAngle + k, aim._maxYAngle + k),
                               std::max(aim._minYAngle + k, aim._maxYAngle + k));
        const glm::vec2 turned = (reached - smoothed) * ease;
        return Move{pixels, glm::length(error - turned)};
    };

    // Fire when the view will hold the bottle at the shot: the error left after next frame's
    // turn is within a part of the bottle's width. The fire finger shares next frame's drag.
    const int others = fingersNextFrame();
    Move move = plan(1 + others);
    if (gun != nullptr && gunReady(*gun) && tapState_ == TapState::Idle &&
        wantZoom == aim.zoomMode) {
        const Move firing = plan(2 + others);
        // A person fires once the sight has been held where they think the bottle is; the
        // perfect player when the shot will be on it.
        const float clock = static_cast<float>(world_.time().timeSinceLevelLoad());
        const bool aimed = human_ ? human_->readyToFire(clock) : firing.miss < angularTolerance;
        if (aimed && inSight(world_, origin, lead, *bottle) && tap(input, "shootBtn")) {
            ++fireTaps_;
            move = firing;
            if (human_) human_->fired(clock);
        }
    }
    drag(input, move.pixels);
}

engine::GameObject* AutoplayBot::chooseTarget(const glm::vec3& origin,
                                              const glm::vec3& forward) const {
    // One in sight first; else the one that may come out nearest the view.
    engine::GameObject* best[2] = {nullptr, nullptr};
    float bestAngle[2] = {4.0f, 4.0f};  // more than any angle, radians
    for (engine::GameObject* bottle : world_.findAllWithTag("Bottle")) {
        if (!bottle->activeInHierarchy() || broken(*bottle)) continue;
        const glm::vec3 point = bottle->transform().transformPoint(kAimPoint);
        const glm::vec3 d = point - origin;
        const float length = glm::length(d);
        if (length < 1e-3f) continue;
        const float angle = std::acos(std::clamp(glm::dot(d / length, forward), -1.0f, 1.0f));
        const int hidden = inSight(world_, origin, point, *bottle) ? 0 : 1;
        if (angle < bestAngle[hidden]) {
            bestAngle[hidden] = angle;
            best[hidden] = bottle;
        }
    }
    return best[0] != nullptr ? best[0] : best[1];
}

bool AutoplayBot::tap(engine::Input& input, const char* element) {
    if (tapState_ != TapState::Idle) return false;
    const engine::UiSystem* ui = engine::UiSystem::find(world_);
    const engine::GameObject* button = ui ? ui->findVisibleElement(element) : nullptr;
    if (button == nullptr) return false;
    const glm::vec2 centre =
        engine::UiSystem::visiblePart(ui->screenRectOf(*button), ui->screenSize()).center();
    // A button still moving in its page's entrance would slide out from under the finger
    // before it lifts, and the tap would be lost: a person waits until it stands still.
    auto [seen, fresh] = buttonCentres_.try_emplace(element, centre);
    const bool atRest = !fresh && glm::distance(seen->second, centre) < 0.5f;
    seen->second = centre;
    if (!atRest) return false;
    tapAt_ = centre;
    input.feedTouch(kTapFinger, engine::TouchPhase::Began, tapAt_);
    tapState_ = TapState::Down;
    return true;
}

void AutoplayBot::advanceTap(engine::Input& input) {
    switch (tapState_) {
        case TapState::Down:
            input.feedTouch(kTapFinger, engine::TouchPhase::Ended, tapAt_);
            tapState_ = TapState::Up;
            break;
        case TapState::Up:
            tapState_ = TapState::Idle;
            break;
        case TapState::Idle:
            break;
    }
}

int AutoplayBot::fingersNextFrame() const {
    int n = tapState_ == TapState::Idle ? 0 : 1;
    if (liftingFinger_) ++n;
    return n;
}

bool AutoplayBot::dragFits(const engine::Input& input, glm::vec2 delta) const {
    if (dragFinger_ < 0) return false;
    // The left three quarters of the screen, clear of the fire and scope buttons on the right.
    const glm::vec2 screen = input.screenSize();
    const glm::vec2 next = dragAt_ + delta;
    return next.x >= screen.x * 0.05f && next.y >= screen.y * 0.1f && next.x <= screen.x * 0.75f &&
           next.y <= screen.y * 0.9f;
}

void AutoplayBot::drag(engine::Input& input, glm::vec2 delta) {
    const glm::vec2 home = input.screenSize() * glm::vec2(0.4f, 0.5f);
    if (dragFinger_ < 0) {
        dragFinger_ = kDragFingers[0];
        dragAt_ = home;
        input.feedTouch(dragFinger_, engine::TouchPhase::Began, dragAt_);
        return;
    }
    if (delta == glm::vec2(0.0f)) return;
    if (!dragFits(input, delta)) {
        input.feedTouch(dragFinger_, engine::TouchPhase::Ended, dragAt_);
        dragFinger_ = dragFinger_ == kDragFingers[0] ? kDragFingers[1] : kDragFingers[0];
        dragAt_ = home;
        input.feedTouch(dragFinger_, engine::TouchPhase::Began, dragAt_);
        liftingFinger_ = true;
        return;
    }
    dragAt_ += delta;
    input.feedTouch(dragFinger_, engine::TouchPhase::Moved, dragAt_);
}

void AutoplayBot::liftFingers(engine::Input& input) {
    if (dragFinger_ >= 0) input.feedTouch(dragFinger_, engine::TouchPhase::Ended, dragAt_);
    dragFinger_ = -1;
    if (tapState_ == TapState::Down) advanceTap(input);
}

}  // namespace game
