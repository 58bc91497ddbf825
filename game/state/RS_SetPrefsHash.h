#pragma once
// Writes a preference only when the key is not there yet, so a default a screen sets on its
// first start never overwrites what the player has earned since. Lives on an object of the first
// scene that survives every scene change; copies of it in scenes loaded later remove themselves.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class RS_SetPrefsHash : public engine::Component {
public:
    // The surviving instance.
    static inline engine::Handle<RS_SetPrefsHash> myScript;
    static inline bool Is_Created = false;

    static void describe(engine::TypeBuilder<RS_SetPrefsHash>& t);

    void onCreate() override;
    void onDestroy() override;

    void SetHashPrefs_Int(std::string_view PrefVar, int Value);
    void SetHashPrefs_String(std::string_view PrefVar, std::string_view Value);
    void SetHashPrefs_Float(std::string_view PrefVar, float Value);
};

}  // namespace game
