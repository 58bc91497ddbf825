#include "engine/ui/TextInput.h"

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
    onEndEdit.invoke();
}

void TextInput::refreshLabel() {
    if (Text* label = textComponent.get()) label->text = text;
}

}  // namespace engine
