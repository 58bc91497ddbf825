/*
 * Gives a world its services from one WorldSetup, whose values pick the backends for sound,
 * adverts, shell, network and clock. Moving a call also moves that service's place in teardown,
 * and so which others still exist while it goes.
 */
#include "app/WorldSetup.h"

#include <cassert>
#include <utility>

#include "engine/ads/RewardedAnswer.h"
#include "engine/app/Toasts.h"
#include "engine/core/DisplaySettings.h"
#include "engine/core/World.h"
#include "engine/notify/Notifications.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/TextStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace app {

void installServices(engine::World& world, WorldSetup setup) {
    // A default WorldSetup holds a null store, so the caller must fill it in; builds with NDEBUG
    // skip this check.
    assert(setup.prefs != nullptr && "a world needs its preference store");
    // Provided first, so it is destroyed last: components can still save while they go.
    world.services().provide<engine::Prefs>(std::move(setup.prefs));
    engine::UiSystem::install(world);
    engine::Physics::install(world);
    engine::Tweens::install(world);
    engine::Audio::install(world, setup.audio);
    // Comes before the house adverts, so it outlives them at teardown.
    world.services().provide(std::make_unique<engine::HeadlessAdAnswers>());
    engine::HouseAds::install(world, setup.adverts);
    engine::Toasts::install(world);
    engine::SystemShell::install(world, setup.shell);
    engine::Net::install(world, setup.net);
    world.services().provide(std::make_unique<engine::DisplaySettings>());
    engine::Clock::install(world, setup.clock);
    // Moves the locale out, as the store was above; setup is this function's own copy.
    engine::TextStore::install(world, std::move(setup.locale));
    // Recorded only; the executable gives a window's run the desktop's.
    engine::Notifications::install(world, std::make_unique<engine::RecordingNotifications>(world));
}

}  // namespace app
