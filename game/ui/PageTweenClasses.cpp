/*
 * Holds the constants of every page class in one compile-time table and hands each page its row. A
 * page's constructor passes its own class name to pageTweenStyle, which finds the row by that
 * name, and PageTween keeps a reference into the table for as long as the page lives. Rows start
 * from the defaults, kMenuLike or kCreated, and state what differs. A new page class needs its
 * line in the header, a row here with the array size raised, and its registration below.
 */
#include "game/ui/PageTweenClasses.h"

#include <cassert>

#include "engine/core/ComponentRegistry.h"

namespace game {
namespace {

using Entry = PageTweenStyle::Entry;
using Alpha = PageTweenStyle::AlphaAtEntry;
using engine::Ease;

// The common case: entered on each activation, AlphaObjs cleared, slides from 4000 units out.
constexpr PageTweenStyle kMenuLike{.entry = Entry::EachActivation,
                                   .alphaAtEntry = Alpha::Zero,
                                   .alphaStep = 0.01f,
                                   .leftX = -4000.0f,
                                   .rightX = 4000.0f,
                                   .rightStep = 0.05f};

// Built once, when the page is created, from 2000 units out.
constexpr PageTweenStyle kCreated{.entry = Entry::Creation, .alphaAtEntry = Alpha::None};

// Takes the style by value, so the edit lands on a copy and kCreated stays as it is for the next
// row. It has to remain constexpr, because constinit rejects a table that needs code run at
// startup.
constexpr PageTweenStyle with(PageTweenStyle s, auto&& change) {
    change(s);
    return s;
}

}  // namespace

// Steps and delays in seconds, positions in reference units; what is not said is the default of
// PageTweenStyle (0.15 s first delay, 0.2 s per slide-down, 0.25 s linear scale-ups 0.1 s apart,
// 0.1 s per slide from below or the left, 2000 units out).
constinit const std::array<PageTweenClass, 15> kPageTweenStyles{{
    {"Menu_TweenUI", kMenuLike},
    {"Settings_TweenUI", with(PageTweenStyle{}, [](PageTweenStyle& s) { s.delayInField = true; })},
    {"LevelSelection_TweenUI", with(PageTweenStyle{},
                                    [](PageTweenStyle& s) {
                                        s.alphaAtEntry = Alpha::None;
                                        s.scaleEase = Ease::Spring;
                                        // Shorter than the 0.25 s a scale-up lasts, so neighbours
                                        // overlap: the fourth element starts 0.18 s after the
                                        // first, which is still springing.
                                        s.scaleStep = 0.06f;
                                    })},
    {"ModeSelection_TweenUI", with(PageTweenStyle{},
                                   [](PageTweenStyle& s) {
                                       s.alphaAtEntry = Alpha::None;
                                       s.scaleEase = Ease::Spring;
                                   })},
    {"RatePopup_TweenUI", kMenuLike},
    {"UserAgreement_TweenUI", kMenuLike},
    {"WelcomeBonus_TweenUI", kMenuLike},
    {"Upgrade_TweenUI", with(kCreated,
                             [](PageTweenStyle& s) {
                                 s.alphaAtEntry = Alpha::Zero;
                                 s.rightStep = 0.05f;
                             })},
    {"FreeCoins_TweenUI", with(kCreated,
                               [](PageTweenStyle& s) {
                                   s.alphaAtEntry = Alpha::Zero;
                                   s.deactivateAtEntry = true;
                                   s.tweenInAfter = 0.5f;
                                   s.alphaStep = 0.2f;
                                   s.alphaStepAfterMoves = true;
                               })},
    {"InGame_TweenUI", with(kCreated,
                            [](PageTweenStyle& s) {
                                s.deactivateAtEntry = true;
                                s.tweenInAfter = 0.5f;
                                s.tweenOutOnDisable = false;
                            })},
    {"PreLF_TweenUI", with(kCreated,
                           [](PageTweenStyle& s) {
                               s.deactivateAtEntry = true;
                               s.tweenInAfter = 0.5f;
                               // alphaAtEntry stays None from kCreated, so the images keep their
                               // alpha at entry and are cleared by the build-up instead.
                               s.alphaInTweenIn = true;
                               s.alphaStep = 0.1f;
                           })},
    {"MissionPopup_TweenUI", with(kCreated,
                                  [](PageTweenStyle& s) {
                                      s.deactivateAtEntry = true;
                                      s.alphaInTweenIn = true;
                                      s.alphaStep = 0.2f;
                                      // Longer than the 0.25 s scale-up, so each element is
                                      // finished 0.1 s before the next one begins.
                                      s.scaleStep = 0.35f;
                                  })},
    {"Pause_TweenUI", with(kCreated,
                           [](PageTweenStyle& s) {
                               s.alphaAtEntry = Alpha::Zero;
                               s.deactivateAtEntry = true;
                               s.alphaStep = 0.1f;
                               s.scaleTime = 0.1f;
                               // With no step the scale elements add nothing to the running delay
                               // and grow together.
                               s.scaleStep = 0.0f;
                               s.realTime = true;  // opened as the game stops
                           })},
    {"LC_TweenUI", with(kCreated,
                        [](PageTweenStyle& s) {
                            s.alphaAtEntry = Alpha::One;
                            s.deactivateAtEntry = true;
                            s.alphaStep = 0.1f;
                            s.scaleStep = 0.13f;
                            s.leftAllAtOnce = true;
                        })},
    {"LF_TweenUI", with(kCreated,
                        [](PageTweenStyle& s) {
                            s.alphaAtEntry = Alpha::Zero;
                            s.deactivateAtEntry = true;
                            s.alphaStep = 0.1f;
                            // The scale elements are timed by the component's _scaledelay,
                            // kScaleDelayStep (0.13 s) apart, instead of by the running delay: the
                            // third starts 0.26 s after the first.
                            s.scaleOnOwnDelay = true;
                            s.leftX = -4000.0f;
                            s.rightX = 4000.0f;
                        })},
}};

// The match is exact and case-sensitive. The returned reference points into static storage, which
// is what lets PageTween store it without a copy.
const PageTweenStyle& pageTweenStyle(std::string_view name) {
    for (const PageTweenClass& c : kPageTweenStyles) {
        if (c.name == name) return c.style;
    }
    assert(false && "a page class without a row in kPageTweenStyles");
    // Reached only with asserts compiled out: the unknown class then runs with the first row's
    // style, that of Menu_TweenUI, so which row comes first matters.
    return kPageTweenStyles.front().style;
}

// The strings are the names scenes use for these pages, so changing one breaks the scenes that
// mention it.
void registerPageTweenClasses() {
    engine::ComponentRegistry& r = engine::componentRegistry();
    r.add<Menu_TweenUI>("Menu_TweenUI");
    r.add<Settings_TweenUI>("Settings_TweenUI");
    r.add<LevelSelection_TweenUI>("LevelSelection_TweenUI");
    r.add<ModeSelection_TweenUI>("ModeSelection_TweenUI");
    r.add<RatePopup_TweenUI>("RatePopup_TweenUI");
    r.add<UserAgreement_TweenUI>("UserAgreement_TweenUI");
    r.add<WelcomeBonus_TweenUI>("WelcomeBonus_TweenUI");
    r.add<Upgrade_TweenUI>("Upgrade_TweenUI");
    r.add<FreeCoins_TweenUI>("FreeCoins_TweenUI");
    r.add<InGame_TweenUI>("InGame_TweenUI");
    r.add<PreLF_TweenUI>("PreLF_TweenUI");
    r.add<MissionPopup_TweenUI>("MissionPopup_TweenUI");
    r.add<Pause_TweenUI>("Pause_TweenUI");
    r.add<LC_TweenUI>("LC_TweenUI");
    r.add<LF_TweenUI>("LF_TweenUI");
}

}  // namespace game
