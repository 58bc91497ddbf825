/*
 * Turns touches into pointer calls on components. A touch that begins is hit-tested, and the
 * object found is remembered under its finger; later moves and the release go to that object
 * wherever the finger is by then, and a click also needs the release to land on it. Hit tests and
 * the lookup by name share one walk in draw order, bottom first, so the last match is the topmost.
 * Without an input service no touches are processed.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <memory>

#include <glm/common.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"

namespace engine {

namespace {

// Disabled or inactive handlers don't count, so a touch on an object whose handlers are all off
// passes on to an ancestor.
bool hasPointerHandler(const GameObject& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        if (c.isActiveAndEnabled() && dynamic_cast<PointerHandler*>(&c) != nullptr) return true;
    }
    return false;
}

// The object that takes a touch landing on `object`: it or its nearest ancestor with a handler.
GameObject* pointerTargetOf(GameObject* object) {
    for (GameObject* o = object; o != nullptr; o = o->parent()) {
        if (hasPointerHandler(*o)) return o;
    }
    return nullptr;
}

template <class Fn>
void dispatch(GameObject& o, Fn fn) {
    // Handlers added by a handler join with the next touch.
    const std::size_t count = o.componentCount();
    // The second bound is checked again on each step because a handler may remove components,
    // leaving fewer than were counted at the start.
    for (std::size_t i = 0; i < count && i < o.componentCount(); ++i) {
        Component& c = o.component(i);
        if (!c.isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(&c)) fn(*h);
    }
}

}  // namespace

UiSystem& UiSystem::install(World& world) {
    if (Input::find(world) == nullptr) Input::install(world);
    UiSystem& ui = world.services().provide(std::make_unique<UiSystem>(world));
    // The hook looks the service up each frame instead of keeping a pointer to it, and does
    // nothing when there is none.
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
    // Without input there is no known screen, so layout queries fall back to 1920 by 1080.
    return input ? input->screenSize() : glm::vec2(1920.0f, 1080.0f);
}

void UiSystem::forEachInDrawOrder(const std::function<void(GameObject&)>& fn) const {
    std::vector<Canvas*> canvases;
    engine::forEachInDrawOrder(world_, canvases, fn);
}

UiRect UiSystem::screenRectOf(const GameObject& element) const {
    const auto* rt = element.getComponent<RectTransform>();
    return rt ? rt->screenRect(screenSize()) : UiRect{};
}

// A rectangle at (-50, 10) of size (100, 20) on a 1920 by 1080 screen is cut to (0, 10) with size
// (50, 20). One that merely touches the screen's edge has no area inside and comes back empty.
UiRect UiSystem::visiblePart(const UiRect& rect, glm::vec2 screen) {
    const glm::vec2 lo = glm::max(rect.min, glm::vec2(0.0f));
    const glm::vec2 hi = glm::min(rect.max(), screen);
    if (rect.empty() || hi.x <= lo.x || hi.y <= lo.y) return {};
    return UiRect{lo, hi - lo};
}

void UiSystem::forEachHit(glm::vec2 screenPoint, const std::function<void(Graphic&)>& fn) const {
    const glm::vec2 screen = screenSize();
    forEachInDrawOrder([&](GameObject& o) {
        const auto* rt = o.getComponent<RectTransform>();
        if (rt == nullptr) return;
        for (Graphic* g : o.getComponents<Graphic>()) {
            if (g->raycastTarget && g->isVisible() &&
                rt->screenRect(screen).contains(screenPoint)) {
                fn(*g);
            }
        }
    });
}

Graphic* UiSystem::raycast(glm::vec2 screenPoint) const {
    Graphic* top = nullptr;
    // Each hit overwrites the one before, so the graphic left at the end is the topmost.
    forEachHit(screenPoint, [&](Graphic& g) { top = &g; });
    return top;
}

std::vector<Graphic*> UiSystem::raycastAll(glm::vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    forEachHit(screenPoint, [&](Graphic& g) { hits.push_back(&g); });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Only the topmost graphic is asked. If neither it nor an ancestor has an active handler the
// result is null, even with a button right below: a plain raycast-target image blocks what it
// covers.
GameObject* UiSystem::pressTargetAt(glm::vec2 screenPoint) const {
    Graphic* g = raycast(screenPoint);
    return g ? pointerTargetOf(&g->gameObject()) : nullptr;
}

bool UiSystem::isPointerOverUi(int fingerId) const {
    const Input* input = Input::find(world_);
    if (input == nullptr) return false;
    const Touch* t = input->touchById(fingerId);
    return t != nullptr && raycast(t->position) != nullptr;
}

GameObject* UiSystem::findVisibleElement(std::string_view name) const {
    GameObject* top = nullptr;
    const glm::vec2 screen = screenSize();
    forEachInDrawOrder([&](GameObject& o) {
        if (o.name() != name) return;
        const auto* rt = o.getComponent<RectTransform>();
        // An element slid off the screen (a closed menu, say) is not there to be tapped.
        if (rt == nullptr || visiblePart(rt->screenRect(screen), screen).empty()) return;
        // With several elements of the same name, the one drawn last wins.
        top = &o;
    });
    return top;
}

void UiSystem::processTouches() {
    const Input* input = Input::find(world_);
    if (input == nullptr) return;
    for (const Touch& t : input->touches()) {
        switch (t.phase) {
            case TouchPhase::Began: {
                GameObject* target = pressTargetAt(t.position);
                if (target == nullptr) {
                    // A press on nothing also forgets any earlier press under this finger id, so
                    // later moves can't reach an old object.
                    pressed_.erase(t.fingerId);
                    break;
                }
                // Stored as a handle, since the object may be destroyed while the finger is down;
                // the handle then reads null and the finger's later events are dropped.
                pressed_[t.fingerId] = Press{Handle<GameObject>(target), t.position};
                const PointerEvent e{t.fingerId, t.position, t.deltaPosition, t.position};
                dispatch(*target, [&](PointerHandler& h) { h.onPointerDown(e); });
                break;
            }
            case TouchPhase::Moved: {
                auto it = pressed_.find(t.fingerId);
                GameObject* target = it != pressed_.end() ? it->second.object.get() : nullptr;
                if (target == nullptr) break;
                // The last value is where the press began, not the previous position, so a handler
                // can measure the whole drag.
                const PointerEvent e{t.fingerId, t.position, t.deltaPosition, it->second.at};
                dispatch(*target, [&](PointerHandler& h) { h.onPointerDrag(e); });
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                auto it = pressed_.find(t.fingerId);
                if (it == pressed_.end()) break;
                // The press is copied and erased before any handler runs, so the finger is already
                // free whatever the handlers do, and the start position stays usable.
                const Press press = it->second;
                pressed_.erase(it);
                GameObject* target = press.object.get();
                if (target == nullptr) break;
                const PointerEvent e{t.fingerId, t.position, t.deltaPosition, press.at};
                // A move that arrived with the release still reaches the drag handlers.
                if (t.deltaPosition != glm::vec2(0.0f)) {
                    dispatch(*target, [&](PointerHandler& h) { h.onPointerDrag(e); });
                }
                dispatch(*target, [&](PointerHandler& h) { h.onPointerUp(e); });
                // The target is looked up again after the drag and up handlers have run, so
                // anything they hid or moved counts. A canceled touch gets its up call but never a
                // click.
                if (t.phase == TouchPhase::Ended && pressTargetAt(t.position) == target) {
                    dispatch(*target, [&](PointerHandler& h) { h.onPointerClick(e); });
                }
                break;
            }
            case TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace engine
