#pragma once
// Types a label's text out one character every `speed` seconds, with the typing sound playing,
// and shows a button `btnActiveDelay` seconds after it began (the sound stops then, whether or
// not the typing has finished). Characters are code points: an accented letter written as a
// letter and a mark types in two steps, as a keyboard would.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class TypeWriter : public engine::Component {
public:
    engine::Handle<engine::Text> txt;
    std::string story;
    float speed = 0.125f;  // seconds between characters
    engine::Handle<engine::GameObject> btn;
    float btnActiveDelay = 0.0f;  // seconds from the start until btn shows

    static void describe(engine::TypeBuilder<TypeWriter>& t);

    void onCreate() override;
    void onStart() override;
    void ActivateBtn();

private:
    engine::Routine PlayText();
};

}  // namespace game
