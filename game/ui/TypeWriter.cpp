#include "game/ui/TypeWriter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Text.h"
#include "game/state/SoundManager.h"

namespace game {

void TypeWriter::describe(engine::TypeBuilder<TypeWriter>& t) {
    t.field("speed", &TypeWriter::speed);
    t.field("btn", &TypeWriter::btn);
    t.field("btnActiveDelay", &TypeWriter::btnActiveDelay);
    t.method("ActivateBtn", &TypeWriter::ActivateBtn);
}

void TypeWriter::onCreate() {
    // Emptied as soon as it is shown rather than at start, the frame after: a card shown by
    // another component's start would otherwise show its whole text for a frame.
    txt = gameObject().getComponent<engine::Text>();
    if (engine::Text* label = txt.get()) {
        // The story in the current language; the label then shows only what is typed so far.
        label->retext();
        label->word.clear();
        story = label->text;
        label->text.clear();
    }
}

void TypeWriter::onStart() {
    startRoutine(PlayText());
    if (SoundManager* sounds = SoundManager::instance.get()) {
        if (engine::AudioSource* s = sounds->Sound_TypeWriter.get()) s->play();
    }
    invoke("ActivateBtn", btnActiveDelay);
}

engine::Routine TypeWriter::PlayText() {
    for (std::size_t at = 0; at < story.size();) {
        // Steps by the decoded byte length, because half a code point would leave invalid UTF-8 in
        // the label; a 2-byte letter is appended whole.
        const std::size_t length = engine::utf8::decode(story, at).length;
        if (engine::Text* label = txt.get()) label->text.append(story, at, length);
        at += length;
        co_await engine::wait(speed);
    }
}

void TypeWriter::ActivateBtn() {
    engine::setActive(btn, true);
    if (SoundManager* sounds = SoundManager::instance.get()) {
        if (engine::AudioSource* s = sounds->Sound_TypeWriter.get()) s->stop();
    }
}

}  // namespace game
