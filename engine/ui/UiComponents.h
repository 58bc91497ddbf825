#pragma once

namespace engine {

// Registers the UI component classes under the names scene files use.
void registerUiComponents();

}  // namespace engine
