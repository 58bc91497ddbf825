#include "engine/ui/TextInput.h"

#include <utility>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kCaretPeriod = 1.0f;  // seconds of real time: half shown, half hidden

}  // namespace

void TextInput::describe(TypeBuilder<TextInput>& t) {
    t.field("text", &TextInput::text);
    t.field("characterLimit", &TextInput::characterLimit);
    t.field("interactable", &TextInput::interactable);
    t.field("textComponent", &TextInput::textComponent);
    t.field("submitButton", &TextInput::submitButton);
    t.field("onValueChanged", &TextInput::onValueChanged);
    t.field("onEndEdit", &TextInput::onEndEdit);
}

void TextInput::onCreate() {
    // Authored text obeys the same rule as typed text; nothing has listened to it yet.
    text = utf8::cleanLine(text, characterLimit);
    refreshLabel();
}

void TextInput::setText(std::string_view value) {
    std::string clean = utf8::cleanLine(value, characterLimit);
    if (text == clean) return;
    text = std::move(clean);
    refreshLabel();
    onValueChanged.invoke();
}

void TextInput::submit(std::string_view value) {
    setText(value);
    focused_ = false;
    refreshLabel();
    onEndEdit.invoke();
}

void TextInput::focus() {
    focused_ = interactable;
    caretClock_ = 0.0f;
    refreshLabel();
}

void TextInput::onUpdate() {
    if (!focused_) return;
    const Input& input = Input::of(world());
    if (input.getKeyDown("Return") || input.getKeyDown("KeypadEnter")) {
        // The edit's listeners may hide or destroy the button (or this field): the copied
        // handle then reads empty, and click() ignores a button that is not shown.
        const Handle<Button> confirm = submitButton;
        submit(text + input.typedText());
        if (Button* button = confirm.get()) button->click();
        return;
    }
    if (!input.typedText().empty()) setText(text + input.typedText());
    if (input.getKeyDown("Backspace") && !text.empty()) {
        setText(std::string_view(text).substr(0, utf8::lastCharacterStart(text)));
    }
    const bool caretWasShown = caretShown();
    caretClock_ += world().time().unscaledDeltaTime;
    if (caretClock_ >= kCaretPeriod) caretClock_ -= kCaretPeriod;
    // Typing has refreshed the label already; the blink only needs it twice a period.
    if (caretShown() != caretWasShown) refreshLabel();
}

bool TextInput::caretShown() const {
    return focused_ && caretClock_ < kCaretPeriod / 2.0f;
}

void TextInput::onDisable() {
    focused_ = false;
    refreshLabel();
}

void TextInput::refreshLabel() {
    Text* label = textComponent.get();
    if (label == nullptr) return;
    label->text = caretShown() ? text + "|" : text;
}

}  // namespace engine
