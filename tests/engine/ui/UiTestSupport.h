#pragma once
// Shared by the UI tests: a world with input and the UI system, canvases and elements built in
// code, taps fed through the real input path, and a component whose methods buttons can call.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace ui_test {

// Receives authored click handlers and says what it got, in order.
struct Receiver : engine::Component {
    std::vector<std::string>* log = nullptr;
    void Hit() { log->push_back("Hit:" + gameObject().name()); }
    void Say(std::string word) { log->push_back("Say:" + word); }

    static void describe(engine::TypeBuilder<Receiver>& t) {
        t.method("Hit", &Receiver::Hit);
        t.method("Say", &Receiver::Say);
    }
};

struct UiWorld {
    engine::World world;
    engine::UiSystem& ui = engine::UiSystem::install(world);
    engine::Input& input = engine::Input::of(world);

    engine::GameObject& canvas(const std::string& name, int sortOrder = 0) {
        engine::GameObject& o = world.createObject(name);
        o.addComponent<engine::Canvas>().sortOrder = sortOrder;
        return o;
    }

    // An element of `size` reference units whose centre sits `offset` from its parent's centre.
    engine::GameObject& element(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                                glm::vec2 offset = {0.0f, 0.0f}) {
        engine::GameObject& o = world.createObject(name, &parent);
        o.addComponent<engine::RectTransform>().size = size;
        o.transform().setLocalPosition({offset.x, offset.y, 0.0f});
        return o;
    }

    engine::Image& image(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                         glm::vec2 offset = {0.0f, 0.0f}) {
        return element(parent, name, size, offset).addComponent<engine::Image>();
    }

    // An image with a button whose click is written to `log` as "click:NAME".
    engine::Button& button(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                           std::vector<std::string>& log, glm::vec2 offset = {0.0f, 0.0f}) {
        engine::GameObject& o = image(parent, name, size, offset).gameObject();
        auto& b = o.addComponent<engine::Button>();
        b.onClick.addListener([&log, name] { log.push_back("click:" + name); });
        return b;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.step(1.0f / 60.0f);
    }

    // A press at `down` and a release at `up`, one frame each.
    void tap(glm::vec2 down, glm::vec2 up, int finger = 0) {
        input.feedTouch(finger, engine::TouchPhase::Began, down);
        step();
        input.feedTouch(finger, engine::TouchPhase::Ended, up);
        step();
    }
    void tap(glm::vec2 at) { tap(at, at); }
};

// Screen point of the centre of the 1920x1080 default screen, shifted by (dx, dy) pixels
// (y grows downwards on the screen).
inline glm::vec2 centre(float dx = 0.0f, float dy = 0.0f) {
    return {960.0f + dx, 540.0f + dy};
}

}  // namespace ui_test
