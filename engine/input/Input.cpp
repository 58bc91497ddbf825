/*
 * Turns fed events into a snapshot of touches, keys, virtual buttons and typed text that holds for
 * a whole frame. Feed calls only append to queues or pending totals; beginFrame, run by the hook
 * that install adds, moves them into the current state, and the getters read that state alone. Key
 * and button edges come from comparing the held sets with copies from the frame before, while
 * pointer edges come from the touch's phase. What cannot apply this frame stays queued, in order,
 * for the next.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "engine/core/World.h"

namespace engine {

Input& Input::install(World& world, ButtonMap map) {
    Input& input = world.services().provide(std::make_unique<Input>(std::move(map)));
    // The service is looked up on each frame instead of being captured, so the hook does nothing
    // when the world has no Input.
    world.addHook(FramePhase::Input, [&world](float) {
        if (Input* in = Input::find(world)) in->beginFrame();
    });
    return input;
}

Input* Input::find(World& world) {
    return world.services().find<Input>();
}

Input& Input::of(World& world) {
    return world.services().get<Input>();
}

Input::Input(ButtonMap map) : map_(std::move(map)) {}

// The pointer aims into touches_, which beginFrame erases from and appends to, so don't keep it
// across frames.
const Touch* Input::touchById(int fingerId) const {
    for (const Touch& t : touches_) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// Finding the touch is not enough: a lifted finger stays in the list for the frame in which it
// ends.
bool Input::getPointer() const {
    const Touch* t = touchById(0);
    return t != nullptr && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::getPointerDown() const {
    const Touch* t = touchById(0);
    return t != nullptr && t->phase == TouchPhase::Began;
}

bool Input::getPointerUp() const {
    const Touch* t = touchById(0);
    return t != nullptr && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

bool Input::getKey(std::string_view key) const {
    return keysHeld_.contains(std::string(key));
}

bool Input::getKeyDown(std::string_view key) const {
    const std::string k(key);
    return keysHeld_.contains(k) && !keysHeldBefore_.contains(k);
}

bool Input::getKeyUp(std::string_view key) const {
    const std::string k(key);
    return !keysHeld_.contains(k) && keysHeldBefore_.contains(k);
}

// The sets are parameters so that the same test can answer for this frame and for the one before.
bool Input::buttonHeld(const ButtonBinding& b, const std::unordered_set<std::string>& keys,
                       const std::unordered_set<std::string>& virtualHeld) const {
    if (virtualHeld.contains(b.name)) return true;
    return std::any_of(b.keys.begin(), b.keys.end(),
                       [&](const std::string& k) { return keys.contains(k); });
}

bool Input::getButton(std::string_view button) const {
    const ButtonBinding* b = map_.findButton(button);
    return b != nullptr && buttonHeld(*b, keysHeld_, buttonsHeld_);
}

// The edge belongs to the button as a whole: with Mouse0 already held, pressing LeftControl gives
// no second Fire1 down, and releasing one of the two gives no up.
bool Input::getButtonDown(std::string_view button) const {
    const ButtonBinding* b = map_.findButton(button);
    return b != nullptr && buttonHeld(*b, keysHeld_, buttonsHeld_) &&
           !buttonHeld(*b, keysHeldBefore_, buttonsHeldBefore_);
}

bool Input::getButtonUp(std::string_view button) const {
    const ButtonBinding* b = map_.findButton(button);
    return b != nullptr && !buttonHeld(*b, keysHeld_, buttonsHeld_) &&
           buttonHeld(*b, keysHeldBefore_, buttonsHeldBefore_);
}

float Input::getAxis(std::string_view axis) const {
    const AxisBinding* a = map_.findAxis(axis);
    if (a == nullptr) return 0.0f;
    if (a->mouseX) return pointerDelta_.x;
    if (a->mouseY) return -pointerDelta_.y;  // screen y grows downwards; the axis grows upwards
    auto held = [this](const std::vector<std::string>& keys) {
        return std::any_of(keys.begin(), keys.end(),
                           [this](const std::string& k) { return keysHeld_.contains(k); });
    };
    // Both sides held gives 1 - 1 = 0. Only keysHeld_ counts here, so a hold from feedButton never
    // moves an axis.
    return (held(a->positive) ? 1.0f : 0.0f) - (held(a->negative) ? 1.0f : 0.0f);
}

void Input::feedTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    assert(phase != TouchPhase::Stationary && "stationary is derived, not fed");
    touchQueue_.push_back({fingerId, phase, position});
}

void Input::feedKey(std::string_view key, bool down) {
    keyQueue_.push_back({std::string(key), down, false});
}

// Shares the key queue, with the flag set so that applyKeyEvents picks the button set.
void Input::feedButton(std::string_view button, bool down) {
    keyQueue_.push_back({std::string(button), down, true});
}

void Input::feedPointerMotion(glm::vec2 delta) {
    pendingPointerDelta_ += delta;
}

// Clearing the earlier sets along with the current ones means a dropped key reports no up edge.
// The pointer position and screen size are kept.
void Input::reset() {
    touches_.clear();
    touchQueue_.clear();
    keyQueue_.clear();
    keysHeld_.clear();
    keysHeldBefore_.clear();
    buttonsHeld_.clear();
    buttonsHeldBefore_.clear();
    pointerDelta_ = pendingPointerDelta_ = glm::vec2(0.0f);
    typedText_.clear();
    pendingText_.clear();
}

void Input::beginFrame() {
    // Touches that ended last frame are gone; the rest are stationary until an event moves them.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Must run before the queue is applied, so that this frame's phases and deltas start from a
    // clean state.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    if (!touchQueue_.empty()) applyTouchEvents();
    // The earlier sets have to catch up on either path; otherwise a key pressed once would read as
    // newly down on every later frame.
    if (!keyQueue_.empty()) {
        applyKeyEvents();
    } else {
        // Nothing changes: copy only when last frame changed something, so a quiet frame
        // allocates nothing.
        if (keysHeldBefore_ != keysHeld_) keysHeldBefore_ = keysHeld_;
        if (buttonsHeldBefore_ != buttonsHeld_) buttonsHeldBefore_ = buttonsHeld_;
    }
    pointerDelta_ = pendingPointerDelta_;
    pendingPointerDelta_ = glm::vec2(0.0f);
    typedText_.clear();
    typedText_.swap(pendingText_);
    if (const Touch* primary = touchById(0)) pointerPosition_ = primary->position;
}

void Input::applyTouchEvents() {
    // Apply queued touch events in order; a finger whose phase already changed this frame keeps
    // its later events for the next frame. Moves merge into one.
    std::vector<int> changed;
    std::deque<TouchEvent> later;
    // Began, Moved and Ended fed together for a new finger take two frames: the first shows Began
    // and defers the rest, the second merges the move into Ended. The touch is erased at the start
    // of the third.
    for (const TouchEvent& e : touchQueue_) {
        const bool fingerDone =
            std::find(changed.begin(), changed.end(), e.fingerId) != changed.end();
        if (fingerDone) {
            later.push_back(e);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.phase) {
            case TouchPhase::Began:
                if (it != touches_.end()) {
                    // A finger cannot go down twice: treat the first contact as lifted here.
                    it->phase = TouchPhase::Ended;
                    changed.push_back(e.fingerId);
                    // By the next frame the ended touch has been erased, so this event then adds a
                    // fresh one.
                    later.push_back(e);
                } else {
                    touches_.push_back(
                        {e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
                    changed.push_back(e.fingerId);
                }
                break;
            case TouchPhase::Moved:
                if (it != touches_.end()) {
                    // The delta is taken before the position is overwritten, so moves add up: x
                    // going 10, 14, 20 gives 4 + 6 = 10.
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // An end for an unknown finger is dropped without marking it changed, so a Began
                // behind it can still apply this frame.
                if (it != touches_.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    it->phase = e.phase;
                    changed.push_back(e.fingerId);
                }
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    touchQueue_ = std::move(later);
}

void Input::applyKeyEvents() {
    // Copied before any event applies, since the edges compare against these sets.
    keysHeldBefore_ = keysHeld_;
    buttonsHeldBefore_ = buttonsHeld_;
    std::vector<std::string> changedKeys;
    std::deque<KeyEvent> laterKeys;
    for (KeyEvent& e : keyQueue_) {
        // The prefix keeps a key and a virtual button of the same name from blocking each other.
        std::string id = (e.virtualButton ? "button:" : "key:") + e.key;
        // Once an id has changed, its later events all wait, repeats included, which keeps their
        // order: down, up, down on a free key spreads over three frames.
        if (std::find(changedKeys.begin(), changedKeys.end(), id) != changedKeys.end()) {
            laterKeys.push_back(std::move(e));
            continue;
        }
        auto& set = e.virtualButton ? buttonsHeld_ : keysHeld_;
        const bool wasHeld = set.contains(e.key);
        // A repeat does not mark the id as changed, so for a held key a repeated down followed by
        // an up still releases it this frame.
        if (e.down == wasHeld) continue;  // a repeat changes nothing
        if (e.down)
            set.insert(e.key);
        else
            set.erase(e.key);
        changedKeys.push_back(std::move(id));
    }
    keyQueue_ = std::move(laterKeys);
}

}  // namespace engine
