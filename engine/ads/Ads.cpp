/*
 * Looks up the advertising facade among the services of a world.
 */
#include "engine/ads/Ads.h"

#include "engine/core/World.h"

namespace engine {

Ads* Ads::find(World& world) {
    return world.services().find<Ads>();
}

}  // namespace engine
