/*
 * Puts each audio component type into the shared component registry under its own class name as
 * text.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/DestroyAfter.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void registerAudioComponents() {
    componentRegistry().add<AudioSource>("AudioSource");
    componentRegistry().add<DestroyAfter>("DestroyAfter");
}

}  // namespace engine
