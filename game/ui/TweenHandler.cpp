/*
 * Hides and shows one UI element by starting tweens and applying the values they report. Becoming
 * active caches the RectTransform and puts the element in its hidden state, saving the shown
 * position or colour on the way. Call_Anim and Reverse_Anim then choose a tween from m_EffectType
 * and add the optional image fade and background switch. A slide depends on onEnable having run,
 * since Call_Anim heads for the position stored there.
 */
#include "game/ui/TweenHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Fades run 0.1 s shorter than the element's time so they settle before the motion does.
constexpr float kFadeLead = 0.1f;
// Reverse_Anim uses this in place of mf_Time, so shrinking away takes 0.1 s however slowly the
// element grew.
constexpr float kScaleOutTime = 0.1f;

// Can return null; callers then leave without starting a tween, and the debug line is the only
// trace.
engine::Tweens* tweensOf(engine::Component& c) {
    engine::Tweens* tweens = engine::Tweens::find(c.world());
    if (tweens == nullptr) engine::log::debug("TweenHandler:: no tweens in this world");
    return tweens;
}

}  // namespace

void TweenHandler::describe(engine::TypeBuilder<TweenHandler>& t) {
    t.field("m_EffectType", &TweenHandler::m_EffectType);
    t.field("mb_WithAlphaFade", &TweenHandler::mb_WithAlphaFade);
    t.field("mb_isBG", &TweenHandler::mb_isBG);
    t.field("m_SlideFrom", &TweenHandler::m_SlideFrom);
    t.field("effectType", &TweenHandler::effectType);
    t.field("loopType", &TweenHandler::loopType);
    t.field("mf_AlphaVal", &TweenHandler::mf_AlphaVal);
    t.field("mf_Time", &TweenHandler::mf_Time);
    t.field("mf_Delay", &TweenHandler::mf_Delay);
    t.field("mf_FillVal", &TweenHandler::mf_FillVal);
    t.field("mb_IsText", &TweenHandler::mb_IsText);
    // startFade, startSlide and startFill name their handlers by these strings, so renaming a
    // handler means changing both places.
    t.method("Set_InitialPos", &TweenHandler::Set_InitialPos);
    t.method("Call_Anim", &TweenHandler::Call_Anim);
    t.method("Reverse_Anim", &TweenHandler::Reverse_Anim);
    t.method("MoveToObj", &TweenHandler::MoveToObj);
    t.method("ChangeVal", &TweenHandler::ChangeVal);
    t.method("TextFade", &TweenHandler::TextFade);
    t.method("SpriteFade", &TweenHandler::SpriteFade);
    t.method("OnTextFadeComplete", &TweenHandler::OnTextFadeComplete);
    t.method("OnSpriteFadeComplete", &TweenHandler::OnSpriteFadeComplete);
    t.method("OnTextFadeReverseComplete", &TweenHandler::OnTextFadeReverseComplete);
    t.method("OnSpriteFadeReverseComplete", &TweenHandler::OnSpriteFadeReverseComplete);
}

void TweenHandler::onEnable() {
    // Has to come first: anchoredPosition and MoveToObj work through m_rect, and with it empty a
    // slide would record (0, 0) as its shown position.
    m_rect = gameObject().getComponent<engine::RectTransform>();
    Set_InitialPos();
}

engine::Image* TweenHandler::image() const {
    return gameObject().getComponent<engine::Image>();
}

engine::Text* TweenHandler::text() const {
    return gameObject().getComponent<engine::Text>();
}

// A missing image reads as alpha 0, so a fade can still be started; SpriteFade then finds nothing
// to write to.
float TweenHandler::imageAlpha() const {
    const engine::Image* i = image();
    return i ? i->color.a : 0.0f;
}

float TweenHandler::textAlpha() const {
    const engine::Text* t = text();
    return t ? t->color.a : 0.0f;
}

glm::vec2 TweenHandler::anchoredPosition() const {
    const engine::RectTransform* rect = m_rect.get();
    return rect ? rect->anchoredPosition() : glm::vec2(0.0f);
}

// Replaces the coordinate on the sliding axis and keeps the other, so the result does not depend
// on how far the element has already slid. At (200, -80), Left gives (-1500, -80) and Up gives
// (200, 1500); None gives back the current position.
glm::vec2 TweenHandler::hiddenPosition() const {
    const glm::vec2 at = anchoredPosition();
    switch (m_SlideFrom) {
        case e_SlideFrom::Left:
            return {-kSlideDistance, at.y};
        case e_SlideFrom::Right:
            return {kSlideDistance, at.y};
        case e_SlideFrom::Up:
            return {at.x, kSlideDistance};
        case e_SlideFrom::Down:
            return {at.x, -kSlideDistance};
        case e_SlideFrom::None:
            break;
    }
    return at;
}

void TweenHandler::Set_InitialPos() {
    switch (m_EffectType) {
        case e_EffectType::Slide:
            // The shown place must be read before MoveToObj shifts the element: at (200, -80) with
            // Right, mv_PosVec keeps (200, -80) while the element waits at (1500, -80).
            mv_PosVec = anchoredPosition();
            if (m_SlideFrom != e_SlideFrom::None) MoveToObj(hiddenPosition());
            break;
        case e_EffectType::Scale:
            transform().setLocalScale(glm::vec3(0.0f));
            break;
        case e_EffectType::AlphaFade:
            if (mb_IsText) {
                if (engine::Text* t = text()) {
                    mc_Originalcolor = t->color;
                    // Only the alpha is zeroed, so the label keeps its tint and the fade steps
                    // need to write nothing but alpha.
                    t->color.a = 0.0f;
                }
            } else if (engine::Image* i = image()) {
                mc_Originalcolor = i->color;
                i->color.a = 0.0f;
            }
            break;
        case e_EffectType::ImageFill:
            ChangeVal(0.0f);
            break;
    }
    if (mb_WithAlphaFade) {
        if (engine::Image* i = image()) {
            mc_Originalcolor = i->color;
            i->color.a = 0.0f;
        }
    }
    if (mb_isBG) {
        if (engine::Image* i = image()) i->setEnabled(false);
    }
}

void TweenHandler::startFade(float from, float to, float time, float delay, const char* onUpdate,
                             const char* onComplete) {
    engine::Tweens* tweens = tweensOf(*this);
    if (tweens == nullptr) return;
    engine::TweenParams fade;
    // Call_Anim passes mf_Time less kFadeLead, which falls below zero for very short effects: 0.05
    // - 0.1 gives -0.05, raised here to 0.
    fade.time = std::max(0.0f, time);
    fade.delay = delay;
    fade.ease = effectType;
    fade.onUpdate = onUpdate;
    fade.onComplete = onComplete;
    fade.onUpdateTarget = fade.onCompleteTarget = &gameObject();
    tweens->valueTo(gameObject(), from, to, fade);
}

void TweenHandler::startSlide(glm::vec2 to, float delay) {
    engine::Tweens* tweens = tweensOf(*this);
    // With None there is no edge to come from, so no tween starts and the element stays where it
    // is.
    if (tweens == nullptr || m_SlideFrom == e_SlideFrom::None) return;
    engine::TweenParams slide;
    slide.time = mf_Time;
    slide.delay = delay;
    slide.ease = effectType;
    slide.loop = loopType;
    slide.onUpdate = "MoveToObj";
    slide.onUpdateTarget = &gameObject();
    // Starts from where the element stands now, not from a fixed end, so a slide begun halfway
    // does not jump first.
    tweens->valueTo(gameObject(), anchoredPosition(), to, slide);
}

void TweenHandler::startScale(glm::vec3 to, float time, engine::Ease ease, float delay) {
    engine::Tweens* tweens = tweensOf(*this);
    if (tweens == nullptr) return;
    engine::TweenParams scale;
    scale.time = time;
    scale.delay = delay;
    scale.ease = ease;
    scale.loop = loopType;
    scale.local = true;
    tweens->scaleTo(gameObject(), to, scale);
}

// Runs between the two values given and does not read the image's current fill: showing starts
// from 0 and hiding from mf_FillVal.
void TweenHandler::startFill(float from, float to, float delay) {
    engine::Tweens* tweens = tweensOf(*this);
    if (tweens == nullptr) return;
    engine::TweenParams fill;
    fill.time = mf_Time;
    fill.delay = delay;
    fill.ease = effectType;
    fill.loop = loopType;
    fill.onUpdate = "ChangeVal";
    fill.onUpdateTarget = &gameObject();
    tweens->valueTo(gameObject(), from, to, fill);
}

void TweenHandler::Call_Anim() {
    // Leaves before anything changes when the world has no tweens, so the background image is not
    // switched on either.
    if (tweensOf(*this) == nullptr) return;
    switch (m_EffectType) {
        case e_EffectType::Slide:
            startSlide(mv_PosVec, mf_Delay);
            break;
        case e_EffectType::Scale:
            startScale(glm::vec3(1.0f), mf_Time, effectType, mf_Delay);
            break;
        case e_EffectType::AlphaFade:
            if (mb_IsText) {
                // Starts from the label's present alpha. With mf_Time 0.5 and mf_Delay 0.2 the
                // fade ends 0.6 s after this call.
                startFade(textAlpha(), mf_AlphaVal, mf_Time - kFadeLead, mf_Delay, "TextFade",
                          "OnTextFadeComplete");
            } else {
                startFade(imageAlpha(), mf_AlphaVal, mf_Time - kFadeLead, mf_Delay, "SpriteFade",
                          "OnSpriteFadeComplete");
            }
            break;
        case e_EffectType::ImageFill:
            startFill(0.0f, mf_FillVal, mf_Delay);
            break;
    }
    // Runs beside the main effect. Its steps write only the image's alpha, so it does not compete
    // with a slide, scale or fill for the same property.
    if (mb_WithAlphaFade) {
        startFade(imageAlpha(), mf_AlphaVal, mf_Time - kFadeLead, mf_Delay, "SpriteFade",
                  "OnSpriteFadeComplete");
    }
    // The image is enabled within this call and does not wait for mf_Delay.
    if (mb_isBG) {
        if (engine::Image* i = image()) i->setEnabled(true);
    }
}

// Hiding never waits.
void TweenHandler::Reverse_Anim() {
    if (tweensOf(*this) == nullptr) return;
    switch (m_EffectType) {
        case e_EffectType::Slide:
            startSlide(hiddenPosition(), 0.0f);
            break;
        case e_EffectType::Scale:
            // Only x and y shrink to 0 while z ends at 1, and the easing is linear whatever
            // effectType says.
            startScale(glm::vec3(0.0f, 0.0f, 1.0f), kScaleOutTime, engine::Ease::Linear, 0.0f);
            break;
        case e_EffectType::AlphaFade:
            if (mb_IsText) {
                startFade(textAlpha(), 0.0f, mf_Time, 0.0f, "TextFade",
                          "OnTextFadeReverseComplete");
            } else {
                startFade(imageAlpha(), mc_Originalcolor.a, mf_Time, 0.0f, "SpriteFade",
                          "OnSpriteFadeReverseComplete");
            }
            break;
        case e_EffectType::ImageFill:
            startFill(mf_FillVal, 0.0f, 0.0f);
            break;
    }
    if (mb_WithAlphaFade) {
        startFade(imageAlpha(), mc_Originalcolor.a, mf_Time, 0.0f, "SpriteFade",
                  "OnSpriteFadeReverseComplete");
    }
    if (mb_isBG) {
        if (engine::Image* i = image()) i->setEnabled(false);
    }
}

// Serves both the steps of a slide and the direct call in Set_InitialPos, so it sets the position
// outright and does not add to it.
void TweenHandler::MoveToObj(glm::vec2 pos) {
    if (engine::RectTransform* rect = m_rect.get()) rect->setAnchoredPosition(pos);
}

void TweenHandler::ChangeVal(float newVal) {
    if (engine::Image* i = image()) i->fillAmount = newVal;
}

void TweenHandler::TextFade(float value) {
    if (engine::Text* t = text()) t->color.a = value;
}

void TweenHandler::SpriteFade(float value) {
    if (engine::Image* i = image()) i->color.a = value;
}

void TweenHandler::OnTextFadeComplete() {
    // Writes the exact target, so the final opacity does not rest on the last step's value.
    TextFade(mf_AlphaVal);
}

void TweenHandler::OnSpriteFadeComplete() {
    SpriteFade(mf_AlphaVal);
}

void TweenHandler::OnTextFadeReverseComplete() {
    TextFade(0.0f);
}

void TweenHandler::OnSpriteFadeReverseComplete() {
    SpriteFade(0.0f);
}

}  // namespace game
