/*
 * Shows one short message at a time and hides it again after a stretch of real time. show() stores
 * the text, restarts the countdown and activates a view that is built on first use; a hook in the
 * input phase runs the countdown and deactivates the view at its end. The view is then kept for
 * the next message.
 */
#include "engine/app/Toasts.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr int kToastSortOrder = 30000;  // above every authored canvas
constexpr const char* kViewName = "Toast";

}  // namespace

Toasts& Toasts::install(World& world) {
    return world.services().provide(std::make_unique<Toasts>(world));
}

Toasts* Toasts::find(World& world) {
    return world.services().find<Toasts>();
}

Toasts::Toasts(World& world) : world_(world) {
    // Unscaled time is used, so a toast still disappears while the time scale is 0. The hook
    // captures `this`, so the destructor has to remove it.
    hook_ = world.addHook(FramePhase::Input,
                          [this](float) { advance(world_.time().unscaledDeltaTime); });
}

Toasts::~Toasts() {
    world_.removeHook(hook_);
}

void Toasts::show(std::string_view text) {
    current_ = std::string(text);
    // A new message replaces the one showing and gets the full time, whatever was left of the old
    // one.
    left_ = kShortSeconds;
    log::info("toast:: " + current_);
    trace::emit("toast", {{"text", current_}});
    GameObject& root = view();
    // The path must match the object names given in view().
    if (GameObject* label = root.findChild("Panel/Label")) {
        if (auto* t = label->getComponent<Text>()) t->text = current_;
    }
    root.setActive(true);
}

void Toasts::advance(float realSeconds) {
    if (current_.empty()) return;
    left_ -= realSeconds;
    if (left_ > 0.0f) return;
    current_.clear();
    if (GameObject* root = view_.get()) root->setActive(false);
}

GameObject& Toasts::view() {
    // The handle gives null before the first toast and once the object is gone; the view is then
    // built anew.
    if (GameObject* existing = view_.get()) return *existing;
    GameObject& root = world_.createObject(kViewName);
    world_.markPersistent(root);
    root.addComponent<Canvas>().sortOrder = kToastSortOrder;

    GameObject& panel = world_.createObject("Panel", &root);
    auto& panelRect = panel.addComponent<RectTransform>();
    panelRect.anchorMin = panelRect.anchorMax = {0.5f, 0.0f};
    panelRect.pivot = {0.5f, 0.0f};
    panelRect.size = {1100.0f, 110.0f};
    panelRect.setAnchoredPosition({0.0f, 90.0f});
    auto& back = panel.addComponent<Image>();
    back.sprite = "ui/panel.png";
    back.borderLeftBottom = back.borderRightTop = {24.0f, 24.0f};
    back.color = {0.08f, 0.08f, 0.1f, 0.85f};
    back.raycastTarget = false;

    GameObject& label = world_.createObject("Label", &panel);
    auto& labelRect = label.addComponent<RectTransform>();
    labelRect.anchorMin = {0.0f, 0.0f};
    labelRect.anchorMax = {1.0f, 1.0f};
    // The anchors span the whole panel, so this size is relative to it: 1100 - 40 = 1060 wide, at
    // the panel's full height.
    labelRect.size = {-40.0f, 0.0f};
    auto& text = label.addComponent<Text>();
    text.fontSize = 40;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};

    view_ = Handle<GameObject>(&root);
    return root;
}

}  // namespace engine
