#include "app/StoreOpen.h"

#include <string>

#include "app/Product.h"
#include "engine/app/Toasts.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/prefs/SavedPrefs.h"
#include "engine/text/TextStore.h"

namespace app {

std::unique_ptr<engine::SavedPrefs> openPlayerStore(const std::string& path, engine::World& world,
                                                    engine::Window* window, std::ostream& err) {
    std::unique_ptr<engine::SavedPrefs> store = engine::openSavedPrefs(path);
    if (store->heldElsewhere()) {
        const std::string line = std::string(kProductName) + " is already running " +
                                 store->whereHeld() + "; close it before starting another";
        err << "bottle-range: " << line << "\n";
        if (window != nullptr) window->showError(std::string(kProductName), line);
        return nullptr;
    }
    watchStoreSaving(world);
    return store;
}

void watchStoreSaving(engine::World& world) {
    // State of the one hook, kept in its closure: how long since the last retry, and whether
    // the player was told.
    world.addHook(
        engine::FramePhase::EndOfFrame, [&world, sinceRetry = 0.0f, told = false](float) mutable {
            // Looked up each frame: the hook must not hold on to a service.
            auto* store = dynamic_cast<engine::SavedPrefs*>(world.services().find<engine::Prefs>());
            if (store == nullptr) return;
            sinceRetry += world.time().unscaledDeltaTime;
            if (store->hasUnsavedChanges() && sinceRetry >= kRetrySeconds) {
                sinceRetry = 0.0f;
                store->retryPending();
            }
            if (told || !store->savesFailing()) return;
            if (engine::Toasts* toasts = engine::Toasts::find(world)) {
                // In the player's language once the words are there; English before.
                toasts->show(engine::TextStore::wordOr("CannotSaveToastID", kCannotSaveToast));
                told = true;
            }
        });
}

}  // namespace app
