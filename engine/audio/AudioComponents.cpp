#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void registerAudioComponents() {
    componentRegistry().add<AudioSource>("AudioSource");
}

}  // namespace engine
