#pragma once
// One UI element's show/hide effect on a page of the one-scene menu: slide in from an edge,
// scale up from nothing, fade to an opacity or fill an image, optionally with a parallel fade of
// its image and a background image that is off while the element is out. The page driver calls
// Call_Anim to bring the element in and Reverse_Anim to send it out; every motion is a tween
// whose per-step and completion handlers come back to this component by name.

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/TweenReflect.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class TweenHandler : public engine::Component {
public:
    enum class e_EffectType { Slide = 0, Scale = 1, AlphaFade = 2, ImageFill = 3 };
    enum class e_SlideFrom { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

    // How far off its place a sliding element waits, in UI units.
    static constexpr float kSlideDistance = 1500.0f;

    e_EffectType m_EffectType = e_EffectType::Slide;
    bool mb_WithAlphaFade = false;
    bool mb_isBG = false;
    e_SlideFrom m_SlideFrom = e_SlideFrom::None;
    engine::Ease effectType = engine::Ease::EaseOutExpo;
    engine::LoopType loopType = engine::LoopType::None;
    float mf_AlphaVal = 1.0f;  // opacity shown, 0 to 1
    float mf_Time = 0.5f;      // seconds each effect takes, game (scaled) time
    float mf_Delay = 0.0f;     // seconds before the showing effect starts
    float mf_FillVal = 1.0f;   // fill shown, 0 to 1
    bool mb_IsText = false;
    engine::Color mc_Originalcolor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Handle<engine::RectTransform> m_rect;
    glm::vec2 mv_PosVec{0.0f};  // the shown anchored position, in canvas reference units

    static void describe(engine::TypeBuilder<TweenHandler>& t);

    // Becoming active puts the element into its hidden state.
    void onEnable() override;

    void Set_InitialPos();
    void Call_Anim();
    void Reverse_Anim();

    // Per-step and completion handlers of the tweens started above.
    void MoveToObj(glm::vec2 pos);
    void ChangeVal(float newVal);
    void TextFade(float value);
    void SpriteFade(float value);
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();
    void OnTextFadeReverseComplete();
    void OnSpriteFadeReverseComplete();

private:
    // A value tween of an alpha, reported to `onUpdate` and ended by `onComplete` (no loop).
    void startFade(float from, float to, float time, float delay, const char* onUpdate,
                   const char* onComplete);
    // The element's own slide, scale and fill tweens, in its time, ease and loop type.
    void startSlide(glm::vec2 to, float delay);
    void startScale(glm::vec3 to, float time, engine::Ease ease, float delay);
    void startFill(float from, float to, float delay);
    glm::vec2 hiddenPosition() const;
    glm::vec2 anchoredPosition() const;
    engine::Image* image() const;
    engine::Text* text() const;
    float imageAlpha() const;
    float textAlpha() const;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::TweenHandler::e_EffectType> {
    static constexpr std::string_view name = "e_EffectType";
    static constexpr std::array<engine::EnumEntry, 4> entries{{
        {"Slide", 0},
        {"Scale", 1},
        {"AlphaFade", 2},
        {"ImageFill", 3},
    }};
};

template <>
struct engine::EnumTraits<game::TweenHandler::e_SlideFrom> {
    static constexpr std::string_view name = "e_SlideFrom";
    static constexpr std::array<engine::EnumEntry, 5> entries{{
        {"None", 0},
        {"Left", 1},
        {"Right", 2},
        {"Up", 3},
        {"Down", 4},
    }};
};
