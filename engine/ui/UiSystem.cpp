#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include <glm/common.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {

void walkSubtree(GameObject& object, const std::function<void(GameObject&)>& fn) {
    if (!object.activeInHierarchy()) return;
    fn(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        walkSubtree(object.child(i), fn);
}

void collectCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (auto* c = object.getComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) {
        // A canvas inside another is part of the outer one's tree walk.
        if (object.parent() == nullptr ||
            object.parent()->getComponentInParent<Canvas>() == nullptr) {
            out.push_back(c);
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        collectCanvases(object.child(i), out);
}

Component* pressHandlerOf(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->parent()) {
        if (auto* b = o->getComponent<Button>(); b != nullptr && b->isActiveAndEnabled()) {
            return b->interactable ? b : nullptr;
        }
        if (auto* t = o->getComponent<TextInput>(); t != nullptr && t->isActiveAndEnabled()) {
            return t->interactable ? t : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::install(World& world) {
    if (Input::find(world) == nullptr) Input::install(world);
    UiSystem& ui = world.services().provide(std::make_unique<UiSystem>(world));
    world.addHook(FramePhase::Input, [&world](float) {
        if (UiSystem* u = UiSystem::find(world)) u->processTouches();
    });
    return ui;
}

UiSystem* UiSystem::find(World& world) {
    return world.services().find<UiSystem>();
}

UiSystem::UiSystem(World& world) : world_(world) {}

glm::vec2 UiSystem::screenSize() const {
    const Input* input = Input::find(world_);
    return input ? input->screenSize() : glm::vec2(1920.0f, 1080.0f);
}

void UiSystem::forEachInDrawOrder(const std::function<void(GameObject&)>& fn) const {
    std::vector<Canvas*> canvases;
    for (std::size_t i = 0; i < world_.rootCount(); ++i)
        collectCanvases(world_.root(i), canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : canvases)
        walkSubtree(c->gameObject(), fn);
}

UiRect UiSystem::screenRectOf(const GameObject& element) const {
    const auto* rt = element.getComponent<RectTransform>();
    return rt ? rt->screenRect(screenSize()) : UiRect{};
}

UiRect UiSystem::visiblePart(const UiRect& rect, glm::vec2 screen) {
    const glm::vec2 lo = glm::max(rect.min, glm::vec2(0.0f));
    const glm::vec2 hi = glm::min(rect.max(), screen);
    if (rect.empty() || hi.x <= lo.x || hi.y <= lo.y) return {};
    return UiRect{lo, hi - lo};
}

Graphic* UiSystem::raycast(glm::vec2 screenPoint) const {
    Graphic* top = nullptr;
    const glm::vec2 screen = screenSize();
    forEachInDrawOrder([&](GameObject& o) {
        const auto* rt = o.getComponent<RectTransform>();
        if (rt == nullptr) return;
        for (Graphic* g : o.getComponents<Graphic>()) {
            if (g->raycastTarget && g->isVisible() &&
                rt->screenRect(screen).contains(screenPoint)) {
                top = g;
            }
        }
    });
    return top;
}

Component* UiSystem::pressTargetAt(glm::vec2 screenPoint) const {
    Graphic* g = raycast(screenPoint);
    return g ? pressHandlerOf(&g->gameObject()) : nullptr;
}

GameObject* UiSystem::findVisibleElement(std::string_view name) const {
    GameObject* top = nullptr;
    const glm::vec2 screen = screenSize();
    forEachInDrawOrder([&](GameObject& o) {
        if (o.name() != name) return;
        const auto* rt = o.getComponent<RectTransform>();
        // An element slid off the screen (a closed menu, say) is not there to be tapped.
        if (rt == nullptr || visiblePart(rt->screenRect(screen), screen).empty()) return;
        top = &o;
    });
    return top;
}

void UiSystem::processTouches() {
    const Input* input = Input::find(world_);
    if (input == nullptr) return;
    for (const Touch& t : input->touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                if (Component* target = pressTargetAt(t.position)) {
                    pressed_[t.fingerId] = Handle<Component>(target);
                } else {
                    pressed_.erase(t.fingerId);
                }
                break;
            case TouchPhase::Ended: {
                auto it = pressed_.find(t.fingerId);
                if (it == pressed_.end()) break;
                Component* pressed = it->second.get();
                pressed_.erase(it);
                if (pressed == nullptr || pressTargetAt(t.position) != pressed) break;
                if (auto* b = dynamic_cast<Button*>(pressed))
                    b->click();
                else if (auto* in = dynamic_cast<TextInput*>(pressed))
                    in->focus();
                break;
            }
            case TouchPhase::Canceled:
                pressed_.erase(t.fingerId);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace engine
