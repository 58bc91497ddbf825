#pragma once
// The game's own words for tests whose worlds read scenes from other folders: code that shows
// a word then shows its English, as the game would.

#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/text/TextStore.h"

namespace test_support {

inline engine::TextStore& installGameWords(engine::World& world, std::string locale = {}) {
    return engine::TextStore::install(world, std::move(locale), {BR_TEST_ASSET_DIR});
}

}  // namespace test_support
