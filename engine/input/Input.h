#pragma once
// Touches, keys and the named virtual buttons and axes, as of the current frame.
//
// Platform backends and the headless runner feed events at any time; they are queued and
// applied by the world's input hook at the start of the next frame. Each finger and each key
// changes state at most once per frame, so a press and a release fed together are seen in two
// successive frames and a quick tap is never lost.

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/ButtonMap.h"
#include "engine/input/Touch.h"

namespace engine {

class World;

class Input {
public:
    // Installs the input service in `world` and hooks the start of its frames.
    static Input& install(World& world, ButtonMap map = ButtonMap::defaults());
    // The input of `world`, or null when none was installed.
    static Input* find(World& world);
    static Input& of(World& world);

    explicit Input(ButtonMap map);

    // --- What the game reads ---
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* touchById(int fingerId) const;

    // The primary pointer: finger 0 (the mouse on desktop, the first finger on a phone). Its
    // position stays where it last was after it lifts.
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    bool getPointer() const;
    bool getPointerDown() const;
    bool getPointerUp() const;

    // Keys by name ("Escape", "Delete", "Space", "A", "Mouse0").
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;

    // Virtual buttons from the button map; an unknown name reads as not pressed.
    bool getButton(std::string_view button) const;
    bool getButtonDown(std::string_view button) const;
    bool getButtonUp(std::string_view button) const;
    // -1 to 1 for key axes; the pointer movement this frame in pixels for mouse axes.
    float getAxis(std::string_view axis) const;

    // What was typed in this frame, as UTF-8 (the platform's text events; layouts, dead keys and
    // input methods already applied). Empty on most frames.
    const std::string& typedText() const { return typedText_; }

    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 size) { screenSize_ = size; }
    const ButtonMap& buttonMap() const { return map_; }

    // --- What backends and scripts feed ---
    // Began, Moved, Ended or Canceled at a screen position (pixels, origin top left).
    void feedTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void feedKey(std::string_view key, bool down);
    // Holds a virtual button directly, as if one of its keys were held.
    void feedButton(std::string_view button, bool down);
    void feedPointerMotion(glm::vec2 delta);
    // Typed text, delivered with the next frame's typedText().
    void feedText(std::string_view utf8) { pendingText_ += utf8; }
    // True while fed events wait for a later frame.
    bool hasPendingEvents() const {
        return !touchQueue_.empty() || !keyQueue_.empty() || !pendingText_.empty();
    }
    // Drops every touch, key and queued event (focus loss, scene tests).
    void reset();

    // Applies queued events: the world's input hook calls it once per frame.
    void beginFrame();

private:
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };
    struct KeyEvent {
        std::string key;
        bool down;
        bool virtualButton;
    };
    void applyTouchEvents();
    void applyKeyEvents();
    bool buttonHeld(const ButtonBinding& b, const std::unordered_set<std::string>& keys,
                    const std::unordered_set<std::string>& virtualHeld) const;

    ButtonMap map_;
    glm::vec2 screenSize_{1920.0f, 1080.0f};
    std::vector<Touch> touches_;
    std::deque<TouchEvent> touchQueue_;
    std::deque<KeyEvent> keyQueue_;
    std::unordered_set<std::string> keysHeld_, keysHeldBefore_;
    std::unordered_set<std::string> buttonsHeld_, buttonsHeldBefore_;  // fed virtual holds
    glm::vec2 pointerDelta_{0.0f}, pendingPointerDelta_{0.0f};
    glm::vec2 pointerPosition_{0.0f};
    std::string typedText_, pendingText_;
};

}  // namespace engine
