#pragma once
// The page classes of the interface, each PageTween with its own constants (kPageTweenStyles in
// PageTweenClasses.cpp) and its own _instance, registered under its own name so a scene names
// the class of its page.

#include <array>
#include <string_view>

#include "game/ui/PageTween.h"

namespace game {

struct PageTweenClass {
    std::string_view name;
    PageTweenStyle style;
};

// Every class, in the order of the family's table.
extern const std::array<PageTweenClass, 15> kPageTweenStyles;
// The style of the class named `name`; asserts there is one.
const PageTweenStyle& pageTweenStyle(std::string_view name);

#define BR_PAGE_TWEEN_CLASS(Name)                                                   \
    class Name final : public PageTweenOf<Name> {                                   \
    public:                                                                         \
        Name() : PageTweenOf<Name>(pageTweenStyle(#Name)) {}                        \
        static void describe(engine::TypeBuilder<Name>& t) { t.base<PageTween>(); } \
    };

BR_PAGE_TWEEN_CLASS(Menu_TweenUI)
BR_PAGE_TWEEN_CLASS(Settings_TweenUI)
BR_PAGE_TWEEN_CLASS(LevelSelection_TweenUI)
BR_PAGE_TWEEN_CLASS(ModeSelection_TweenUI)
BR_PAGE_TWEEN_CLASS(RatePopup_TweenUI)
BR_PAGE_TWEEN_CLASS(UserAgreement_TweenUI)
BR_PAGE_TWEEN_CLASS(WelcomeBonus_TweenUI)
BR_PAGE_TWEEN_CLASS(Upgrade_TweenUI)
BR_PAGE_TWEEN_CLASS(FreeCoins_TweenUI)
BR_PAGE_TWEEN_CLASS(InGame_TweenUI)
BR_PAGE_TWEEN_CLASS(PreLF_TweenUI)
BR_PAGE_TWEEN_CLASS(MissionPopup_TweenUI)
BR_PAGE_TWEEN_CLASS(Pause_TweenUI)
BR_PAGE_TWEEN_CLASS(LC_TweenUI)
BR_PAGE_TWEEN_CLASS(LF_TweenUI)

#undef BR_PAGE_TWEEN_CLASS

// Registers PageTween and the fifteen classes with the component registry.
void registerPageTweenClasses();

}  // namespace game
