#include "game/ui/PageTween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/state/MotionChoice.h"

namespace game {

void PageTween::describe(engine::TypeBuilder<PageTween>& t) {
    t.field("ScaleObj", &PageTween::ScaleObj);
    t.field("MoveObj", &PageTween::MoveObj);
    t.field("MoveObj_FromDown", &PageTween::MoveObj_FromDown);
    t.field("MoveObj_FromRight", &PageTween::MoveObj_FromRight);
    t.field("MoveObj_FromLeft", &PageTween::MoveObj_FromLeft);
    t.field("AlphaObjs", &PageTween::AlphaObjs);
    t.field("_delay", &PageTween::_delay);
    t.field("_scaledelay", &PageTween::_scaledelay);
    t.method("Call_TweenIn", &PageTween::Call_TweenIn);
    t.method("Call_TweenOut", &PageTween::Call_TweenOut);
}

void PageTween::onCreate() {
    // Only one of onCreate and onEnable calls enter for a given style, so a page built on creation
    // does not build itself up again when it is merely shown.
    if (style_.entry == PageTweenStyle::Entry::Creation) enter();
}

void PageTween::onEnable() {
    if (style_.entry == PageTweenStyle::Entry::EachActivation) {
        enter();
        return;
    }
    // Shown by the game before its build-up: the build-up brings it, as if it had waited.
    if (awaitingBuildUp_ && style_.deactivateAtEntry && !entering_) hideUntilBuildUp();
}

void PageTween::onDisable() {
    // Our own hiding at entry, and a scene being unloaded, are not the page being left.
    if (entering_ || gameObject().isDestroying()) return;
    // Hidden during its entrance: nothing of it runs on, and the page waits laid out as
    // authored, so it is whole when it is shown again. Only then: once the entrance is over the
    // layout may have been changed on purpose (the controls mirrored for the left hand).
    if (entranceRunning()) backToRest();
    if (style_.tweenOutOnDisable) Call_TweenOut();
}

bool PageTween::entranceRunning() const {
    engine::Tweens* tweens = engine::Tweens::find(world());
    if (tweens == nullptr) return false;
    auto any = [&](const std::vector<engine::Handle<engine::GameObject>>& list,
                   engine::TweenKind kind) {
        return std::any_of(list.begin(), list.end(), [&](const auto& h) {
            const engine::GameObject* o = h.get();
            return o != nullptr && tweens->count(*o, kind) > 0;
        });
    };
    return any(ScaleObj, engine::TweenKind::Scale) || any(MoveObj, engine::TweenKind::Move) ||
           any(MoveObj_FromDown, engine::TweenKind::Move) ||
           any(MoveObj_FromLeft, engine::TweenKind::Move) ||
           any(MoveObj_FromRight, engine::TweenKind::Move);
}

void PageTween::hideUntilBuildUp() {
    entering_ = true;
    gameObject().setActive(false);
    entering_ = false;
}

void PageTween::enter() {
    claimInstance();
    if (!style_.alphaInTweenIn) {
        if (style_.alphaAtEntry == PageTweenStyle::AlphaAtEntry::Zero) setAlpha(0.0f);
        if (style_.alphaAtEntry == PageTweenStyle::AlphaAtEntry::One) setAlpha(1.0f);
    }
    if (style_.delayInField) _delay = kSettingsFirstDelay;
    awaitingBuildUp_ = true;
    if (style_.deactivateAtEntry) hideUntilBuildUp();
    // Its elements wait in their start state from now on, not from the build-up's first frame,
    // so the page never shows its final layout for a frame before building itself up.
    const bool reduced = MotionChoice::reduced(world());
    if (!reduced) placeAtStart();
    // By name on the timed calls, which run for inactive objects too: a page hidden at entry is
    // brought back by its own build-up.
    invoke("Call_TweenIn", reduced ? 0.0f : style_.tweenInAfter);
}

void PageTween::placeAtStart() {
    // Has to come before any element is displaced: rememberRest saves an element as it finds it,
    // so a later call would record the start state as the authored layout.
    rememberRest();
    // Also stops tweens left from an earlier entrance, which would otherwise keep overwriting the
    // start state written below.
    backToRest();
    for (const engine::Handle<engine::GameObject>& h : ScaleObj) {
        if (engine::GameObject* o = h.get()) o->transform().setLocalScale(glm::vec3(0.0f));
    }
    auto place = [&](const std::vector<engine::Handle<engine::GameObject>>& list, int axis,
                     float to) {
        for (const engine::Handle<engine::GameObject>& h : list) {
            if (engine::GameObject* o = h.get()) {
                // An offset of 0 also stands for an element without a canvas, which is left where
                // it is.
                if (const float start = startOffset(*o, axis, to); start != 0.0f) {
                    glm::vec3 p = o->transform().localPosition();
                    p[axis] += start;
                    o->transform().setLocalPosition(p);
                }
            }
        }
    };
    place(MoveObj, 1, kTopY);
    place(MoveObj_FromDown, 1, kBottomY);
    // Left elements that all start without delay are not placed here; their slide takes them out
    // itself.
    if (!style_.leftAllAtOnce) place(MoveObj_FromLeft, 0, style_.leftX);
    place(MoveObj_FromRight, 0, style_.rightX);
}

float PageTween::startOffset(const engine::GameObject& object, int axis, float to) {
    const auto* rt = object.getComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rt != nullptr ? rt->canvas() : nullptr;
    if (canvas == nullptr) return 0.0f;
    // Where the pivot sits on the canvas at its reference size, where one unit is one pixel.
    const engine::UiRect rect = rt->canvasRect(canvas->referenceResolution);
    // Measured at the reference size, so the result does not depend on the actual screen. A
    // rectangle from y = 300 with height 200 and pivot 0.5 has its pivot at 400; for a target of
    // 1000 the offset is 600.
    return to - (rect.min + rect.size * rt->pivot)[axis];
}

void PageTween::setAlpha(float alpha) {
    for (const engine::Handle<engine::Image>& h : AlphaObjs) {
        if (engine::Image* image = h.get()) image->color.a = alpha;
    }
}

void PageTween::rememberRest() {
    // Elements listed since the last entrance join with their layout as it is now.
    auto add = [&](const std::vector<engine::Handle<engine::GameObject>>& list) {
        for (const engine::Handle<engine::GameObject>& h : list) {
            engine::GameObject* o = h.get();
            // An element in several lists is recorded once, and a later entrance keeps the first
            // record, because by then the element may be displaced or halfway through a tween.
            if (o == nullptr || std::any_of(rest_.begin(), rest_.end(),
                                            [&](const Rest& r) { return r.object == h; }))
                continue;
            const engine::Transform& t = o->transform();
            rest_.push_back({h, t.localPosition(), t.localScale()});
        }
    };
    add(ScaleObj);
    add(MoveObj);
    add(MoveObj_FromDown);
    add(MoveObj_FromRight);
    add(MoveObj_FromLeft);
}

void PageTween::backToRest() {
    engine::Tweens* tweens = engine::Tweens::find(world());
    for (const Rest& r : rest_) {
        engine::GameObject* o = r.object.get();
        if (o == nullptr) continue;
        if (tweens != nullptr) {
            // Stopped before the layout is written back, or a running tween could move the element
            // away again.
            tweens->stop(*o, engine::TweenKind::Move);
            tweens->stop(*o, engine::TweenKind::Scale);
        }
        o->transform().setLocalPosition(r.localPosition);
        o->transform().setLocalScale(r.localScale);
    }
}

void PageTween::finishAtOnce() {
    for (const engine::Handle<engine::GameObject>& h : ScaleObj) {
        // Scale elements end at 1 here as they do after the tweened build-up, whatever scale was
        // recorded. The sliding elements need nothing, since backToRest has already put them in
        // place.
        if (engine::GameObject* o = h.get()) o->transform().setLocalScale(glm::vec3(1.0f));
    }
    if (style_.delayInField) _delay = kSettingsFirstDelay;
}

void PageTween::slideFrom(engine::GameObject& object, int axis, float to, float delay) {
    engine::Tweens* tweens = engine::Tweens::find(world());
    const auto* rt = object.getComponent<engine::RectTransform>();
    if (tweens == nullptr || rt == nullptr || rt->canvas() == nullptr) {
        engine::log::debug("PageTween:: " + object.name() + " is not a tweened interface element");
        return;
    }
    const float start = object.transform().localPosition()[axis] + startOffset(object, axis, to);
    engine::TweenParams params;
    params.time = kMoveTime;
    params.delay = delay;
    params.ease = kMoveEase;
    params.local = true;
    params.unscaled = style_.realTime;
    tweens->moveFrom(object, axis == 0 ? engine::Axes::x(start) : engine::Axes::y(start), params);
}

void PageTween::Call_TweenIn() {
    // A page closed by the game before its build-up came (a hint shown over the shop, say)
    // stays closed, laid out as authored for when it is shown; only our own hiding at entry
    // is lifted here.
    awaitingBuildUp_ = false;
    if (!gameObject().activeSelf() && !style_.deactivateAtEntry) {
        backToRest();
        return;
    }
    gameObject().setActive(true);
    if (style_.alphaInTweenIn) setAlpha(0.0f);
    rememberRest();
    backToRest();
    if (MotionChoice::reduced(world())) {
        finishAtOnce();
        return;
    }
    for (const engine::Handle<engine::GameObject>& h : ScaleObj) {
        if (engine::GameObject* o = h.get()) o->transform().setLocalScale(glm::vec3(0.0f));
    }

    engine::Tweens* tweens = engine::Tweens::find(world());
    float d = style_.delayInField ? _delay : style_.firstDelay;
    auto countAlpha = [&] {
        for (const engine::Handle<engine::Image>& h : AlphaObjs) {
            if (h) d += style_.alphaStep;
        }
    };
    if (!style_.alphaStepAfterMoves) countAlpha();
    for (const engine::Handle<engine::GameObject>& h : MoveObj) {
        if (engine::GameObject* o = h.get()) {
            slideFrom(*o, 1, kTopY, d);
            d += style_.moveStep;
        }
    }
    if (style_.alphaStepAfterMoves) countAlpha();
    for (const engine::Handle<engine::GameObject>& h : ScaleObj) {
        engine::GameObject* o = h.get();
        if (o == nullptr) continue;
        engine::TweenParams params;
        params.time = style_.scaleTime;
        params.ease = style_.scaleEase;
        params.delay = style_.scaleOnOwnDelay ? _scaledelay : d;
        params.unscaled = style_.realTime;
        if (tweens != nullptr) tweens->scaleTo(*o, glm::vec3(1.0f), params);
        if (style_.scaleOnOwnDelay)
            _scaledelay += kScaleDelayStep;
        else
            d += style_.scaleStep;
    }
    for (const engine::Handle<engine::GameObject>& h : MoveObj_FromDown) {
        if (engine::GameObject* o = h.get()) {
            slideFrom(*o, 1, kBottomY, d);
            d += style_.fromDownStep;
        }
    }
    for (const engine::Handle<engine::GameObject>& h : MoveObj_FromLeft) {
        if (engine::GameObject* o = h.get()) {
            slideFrom(*o, 0, style_.leftX, style_.leftAllAtOnce ? 0.0f : d);
            d += style_.leftStep;
        }
    }
    for (const engine::Handle<engine::GameObject>& h : MoveObj_FromRight) {
        if (engine::GameObject* o = h.get()) {
            slideFrom(*o, 0, style_.rightX, d);
            d += style_.rightStep;
        }
    }
    if (style_.delayInField) _delay = d;
}

void PageTween::Call_TweenOut() {
    gameObject().setActive(false);
}

}  // namespace game
