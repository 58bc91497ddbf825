#pragma once
// A page that builds itself up when it is entered: its elements wait in a start state (off the
// top, the bottom or a side, or scaled to nothing) and are tweened into place one after another
// with a running start delay. Leaving is instant: the page deactivates. Every page class
// (Menu_TweenUI, Pause_TweenUI, ...) is this component with its own constants (PageTweenStyle,
// one table in PageTweenClasses.cpp).
//
// The start coordinates are in the page canvas's reference units, origin at its bottom left:
// the interface's "world" (at the reference resolution one unit is one pixel). A slide from
// y = 1000 starts with the element's pivot at 1000 units up the canvas and ends where the page
// was authored.
//
// Beyond the design: the elements take their start state at entry rather than on the build-up's
// first frame, so a page never flashes its final layout; an entrance always starts from the
// authored layout, so a page shown again
// while its entrance runs starts again from its start state rather than from wherever the
// running tweens had got to; a page hidden during its entrance ends its tweens there and is laid
// out as authored, so one shown again without an entrance is whole; a page hidden until its
// build-up stays hidden when the game shows it sooner (the level shows its controls as it
// starts); and with reduced motion (MotionChoice) a page appears at once in its final layout,
// without the wait of the classes that hide it first.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

struct PageTweenStyle {
    enum class Entry { EachActivation, Creation };
    enum class AlphaAtEntry { None, Zero, One };

    Entry entry = Entry::EachActivation;
    AlphaAtEntry alphaAtEntry = AlphaAtEntry::Zero;  // what the AlphaObjs images get at entry
    bool deactivateAtEntry = false;  // hidden until the scheduled build-up activates it
    bool alphaInTweenIn = false;     // AlphaObjs set to 0 by the build-up, not at entry
    float tweenInAfter = 0.0f;       // seconds from entry to the build-up
    float firstDelay = 0.15f;        // seconds before the first group (d0)
    float alphaStep = 0.0f;          // seconds the delay grows per AlphaObjs image
    bool alphaStepAfterMoves = false;
    float moveStep = 0.2f;  // per slide-down element
    float scaleTime = 0.25f;
    engine::Ease scaleEase = engine::Ease::Linear;
    float scaleStep = 0.1f;
    bool scaleOnOwnDelay = false;  // the scale elements use _scaledelay (level fail)
    float fromDownStep = 0.1f;
    float leftX = -2000.0f;
    float leftStep = 0.1f;
    bool leftAllAtOnce = false;  // every left element starts without delay (level complete)
    float rightX = 2000.0f;
    float rightStep = 0.1f;
    bool delayInField = false;  // the running delay lives in _delay (settings)
    bool tweenOutOnDisable = true;
    bool realTime = false;  // the entrance runs in unscaled time: the page is shown paused
};

class PageTween : public engine::Component {
public:
    // Every move: this long (seconds), on this curve, from these heights (reference units).
    static constexpr float kMoveTime = 0.25f;
    static constexpr engine::Ease kMoveEase = engine::Ease::EaseOutCirc;
    static constexpr float kTopY = 1000.0f;
    static constexpr float kBottomY = -1000.0f;
    // How much later each scale element of the level-fail page starts, in seconds.
    static constexpr float kScaleDelayStep = 0.13f;
    // The settings page's running delay when it is enabled, in seconds.
    static constexpr float kSettingsFirstDelay = 0.25f;

    std::vector<engine::Handle<engine::GameObject>> ScaleObj;
    std::vector<engine::Handle<engine::GameObject>> MoveObj;
    std::vector<engine::Handle<engine::GameObject>> MoveObj_FromDown;
    std::vector<engine::Handle<engine::GameObject>> MoveObj_FromRight;
    std::vector<engine::Handle<engine::GameObject>> MoveObj_FromLeft;
    std::vector<engine::Handle<engine::Image>> AlphaObjs;
    float _delay = 0.15f;      // the settings page's running delay, seconds
    float _scaledelay = 0.0f;  // the level-fail page's scale delay, seconds (authored)

    static void describe(engine::TypeBuilder<PageTween>& t);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void Call_TweenIn();
    void Call_TweenOut();

    const PageTweenStyle& style() const { return style_; }

protected:
    explicit PageTween(const PageTweenStyle& style) : style_(style) {}
    // Records this component as its class's _instance.
    virtual void claimInstance() = 0;

private:
    struct Rest {
        engine::Handle<engine::GameObject> object;
        glm::vec3 localPosition{0.0f};
        glm::vec3 localScale{1.0f};
    };

    void enter();
    void hideUntilBuildUp();
    bool entranceRunning() const;
    void setAlpha(float alpha);
    void rememberRest();
    void backToRest();
    void finishAtOnce();
    void placeAtStart();
    // How far `object` must move along `axis` for its pivot to sit at `to` on its canvas.
    static float startOffset(const engine::GameObject& object, int axis, float to);
    void slideFrom(engine::GameObject& object, int axis, float to, float delay);

    const PageTweenStyle& style_;
    std::vector<Rest> rest_;        // the authored layout of every listed element
    bool entering_ = false;         // our own deactivation at entry is not a page leaving
    bool awaitingBuildUp_ = false;  // from entry until Call_TweenIn
};

// A page class: PageTween with its constants and its own _instance.
template <class Self>
class PageTweenOf : public PageTween {
public:
    static inline engine::Handle<Self> _instance;

protected:
    explicit PageTweenOf(const PageTweenStyle& style) : PageTween(style) {}
    void claimInstance() override { _instance = engine::Handle<Self>(static_cast<Self*>(this)); }
};

}  // namespace game
