/*
 * Turns the authored source name into a SoundManager source through a fixed table and has it
 * played. The comparison is exact, upper and lower case included.
 */
#include "game/state/ScreenMusic.h"

#include <array>
#include <utility>

#include "engine/log/Log.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

// A source without a row here cannot be chosen by name, so adding one means a new row and a larger
// array size.
constexpr std::array<std::pair<const char*, SoundManager::Source>, 6> kSources{{
    {"Sound_Menu", &SoundManager::Sound_Menu},
    {"Sound_Button", &SoundManager::Sound_Button},
    {"Sound_InGameBG", &SoundManager::Sound_InGameBG},
    {"Sound_LC", &SoundManager::Sound_LC},
    {"Sound_LF", &SoundManager::Sound_LF},
    {"Sound_TypeWriter", &SoundManager::Sound_TypeWriter},
}};

}  // namespace

void ScreenMusic::describe(engine::TypeBuilder<ScreenMusic>& t) {
    t.field("source", &ScreenMusic::source);
}

void ScreenMusic::onStart() {
    for (const auto& [name, member] : kSources) {
        if (source == name) {
            SoundManager::playMusicIfPresent(member);
            // Leaves at the first match, so the warning below is reached only when no row fits.
            return;
        }
    }
    engine::log::warn("ScreenMusic:: no sound source \"" + source + "\"");
}

}  // namespace game
