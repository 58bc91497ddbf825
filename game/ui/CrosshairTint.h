#pragma once
// The crosshair in the colour the player chose (one of the authored colours, picked for contrast
// on the levels' backdrops), whenever it is shown and on the frame after the choice changes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
}

namespace game {

class CrosshairTint : public engine::Component {
public:
    engine::Handle<engine::Image> crosshair;
    std::vector<engine::Color> colours;  // by the setting's index; the first when it has none
    std::vector<std::string> names;      // what the settings page calls each colour

    static void describe(engine::TypeBuilder<CrosshairTint>& t);

    void onEnable() override;
    void onUpdate() override;

    // The name of the chosen colour ("" when it has none).
    std::string colourName() const;

private:
    void apply();

    std::uint64_t seen_ = 0;
};

}  // namespace game
