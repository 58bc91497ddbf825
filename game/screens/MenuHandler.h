#pragma once
// The alternate menu: every page lives in the one scene and the pages switch by scale, each
// bringing its elements in with its own tweens. Every button calls OnBtnClick with its own name.
//
// Page numbers (the index into Pages_UI): 0 the menu, 1 the settings, 4 the level list, 5 the
// gun page, 9 the rate question, 10 the thanks for rating. The other entries may stay empty.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace engine {
class GameObject;
}

namespace game {

class MenuHandler : public engine::Component {
public:
    enum class PageMode : int {
        NONE = 0,
        MENU = 1,
        UPGRADE = 2,
        LEVELSELECT = 3,
        SETTING = 5,
        D_BONUS = 7,
        W_BONUS = 8,
    };

    // What the alternate menu writes into "Sound" each time it opens.
    static constexpr std::string_view kSoundKey = "Sound";
    static constexpr std::string_view kSoundOn = "On";

    static inline engine::Handle<MenuHandler> Instance;
    // The page to come back to.
    static inline int _iPackIndex = 0;

    std::vector<engine::Handle<engine::GameObject>> Pages_UI;
    PageMode Current_Page = PageMode::NONE;
    engine::Handle<engine::GameObject> DoubleReward_UI;

    static void describe(engine::TypeBuilder<MenuHandler>& t);

    void onCreate() override;
    void onStart() override;

    // A name not in the menu's table only refreshes the coin labels.
    void OnBtnClick(const std::string& Btn_Name);
    // Shows page `iPackIndex` and sends every other page out; a number without a page only
    // sends them all out.
    void Enable_UI_Page(int iPackIndex);
    void Check_EnablePage();
};

}  // namespace game

template <>
struct engine::EnumTraits<game::MenuHandler::PageMode> {
    static constexpr std::string_view name = "PageMode";
    static constexpr std::array<EnumEntry, 7> entries{{
        {"NONE", 0},
        {"MENU", 1},
        {"UPGRADE", 2},
        {"LEVELSELECT", 3},
        {"SETTING", 5},
        {"D_BONUS", 7},
        {"W_BONUS", 8},
    }};
};
