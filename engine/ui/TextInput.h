#pragma once
// A one-line text field. Tapping it starts editing; typed text replaces its content up to the
// character limit; onEndEdit runs when editing ends. The label that shows the text, if any, is
// kept in step. Whatever arrives is made clean first (engine/core/Utf8.h): malformed UTF-8 is
// replaced, controls are dropped, and the limit counts characters as a player sees them.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button;
class Text;

class TextInput : public Component, public PointerHandler {
public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    Handle<Text> textComponent;
    // The form's confirming button, pressed when Return ends the edit (a name page's OK).
    Handle<Button> submitButton;
    Event onValueChanged;
    Event onEndEdit;

    static void describe(TypeBuilder<TextInput>& t);

    void onCreate() override;
    // Sets the content (cleaned, cut to the limit) and runs onValueChanged when it changed.
    void setText(std::string_view value);
    // A whole edit: the new content, then onEndEdit.
    void submit(std::string_view value);

    bool isFocused() const { return focused_; }
    void focus();
    void onPointerClick(const PointerEvent&) override { focus(); }
    // While focused: typed text is added, Backspace takes the last character off, Return ends
    // the edit and then presses the submit button; a caret blinks after the text.
    void onUpdate() override;
    void onDisable() override;

private:
    void refreshLabel();
    bool caretShown() const;
    bool focused_ = false;
    float caretClock_ = 0.0f;
};

}  // namespace engine
