#pragma once
// Internal to engine/prefs, the browser build only: AsyncStore over the page's IndexedDB, as
// saved-prefs.pre.js opened and read it before main.

#include <memory>
#include <string>

#include "engine/prefs/AsyncStore.h"

namespace engine::prefs_detail {

enum class PageStore {
    Absent,         // not in a page (Node.js): there is no browser storage
    Readable,       // read before main
    Unreadable,     // IndexedDB could not be opened or read
    HeldElsewhere,  // another tab of the game holds it
};

// What the page found before main.
PageStore pageStore();
// What the page could not set up around the store ("" when nothing): no Web Lock, say.
std::string pageStoreNote();

std::unique_ptr<AsyncStore> makeIndexedDbStore(std::string name);

}  // namespace engine::prefs_detail
