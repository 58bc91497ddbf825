#pragma once

namespace engine {

// Registers the audio component classes under the names scene files use.
void registerAudioComponents();

}  // namespace engine
