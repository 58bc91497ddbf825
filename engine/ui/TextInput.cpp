#include "engine/ui/TextInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Byte length of the first `limit` UTF-8 characters of `s`.
std::size_t utf8Prefix(std::string_view s, int limit) {
    std::size_t i = 0;
    for (int n = 0; i < s.size() && n < limit; ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

constexpr float kCaretPeriod = 1.0f;  // seconds of real time: half shown, half hidden

// Byte length of `s` without its last UTF-8 character.
std::size_t withoutLastCharacter(std::string_view s) {
    std::size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80)
        --i;
    return i > 0 ? i - 1 : 0;
}

}  // namespace

void TextInput::describe(TypeBuilder<TextInput>& t) {
    t.field("text", &TextInput::text);
    t.field("characterLimit", &TextInput::characterLimit);
    t.field("interactable", &TextInput::interactable);
    t.field("textComponent", &TextInput::textComponent);
    t.field("onValueChanged", &TextInput::onValueChanged);
    t.field("onEndEdit", &TextInput::onEndEdit);
}

void TextInput::onCreate() {
    refreshLabel();
}

void TextInput::setText(std::string_view value) {
    if (characterLimit > 0) value = value.substr(0, utf8Prefix(value, characterLimit));
    if (text == value) return;
    text = std::string(value);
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
        submit(text + input.typedText());
        return;
    }
    if (!input.typedText().empty()) setText(text + input.typedText());
    if (input.getKeyDown("Backspace") && !text.empty()) {
        setText(std::string_view(text).substr(0, withoutLastCharacter(text)));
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
