#pragma once
// Short system messages ("toasts"): one line shown near the bottom of the screen for a couple of
// seconds of real time, above every canvas, taking no touches. A new toast replaces the one on
// show. Each is traced as a "toast" event with its `text`.

#include <string>
#include <string_view>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;
class World;

class Toasts {
public:
    static constexpr float kShortSeconds = 2.0f;  // real seconds, as a phone's short toast

    // Installs the service in `world` and times the toast on show with the input of every frame.
    static Toasts& install(World& world);
    // The toasts of `world`, or null when none were installed.
    static Toasts* find(World& world);

    explicit Toasts(World& world);
    ~Toasts();
    Toasts(const Toasts&) = delete;
    Toasts& operator=(const Toasts&) = delete;

    void show(std::string_view text);
    // The text on show; empty once it timed out.
    const std::string& current() const { return current_; }

private:
    void advance(float realSeconds);
    GameObject& view();

    World& world_;
    int hook_ = 0;
    std::string current_;
    float left_ = 0.0f;
    Handle<GameObject> view_;  // built on the first toast; persistent
};

}  // namespace engine
