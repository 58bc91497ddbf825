#pragma once
// A page's list of texts that follow the language: each object in allPageTexts carries a label
// that names its word (engine::Text::word). The page re-texts them
// whenever it becomes active, and when the language panel asks after a change.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class TextLocalisation : public engine::Component {
public:
    static engine::Handle<TextLocalisation> instance;  // the last one created

    std::vector<engine::Handle<engine::GameObject>> allPageTexts;
    std::vector<std::string> mystring;  // the word ids of allPageTexts, rebuilt at each refresh

    static void describe(engine::TypeBuilder<TextLocalisation>& t);

    void onCreate() override;
    void onEnable() override;

    void RefreshLanguageForAllTexts();
};

}  // namespace game
