#pragma once
// A light. Directional lights shine along their object's +z; point lights from its position
// out to `range`.

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point };

template <>
struct EnumTraits<LightType> {
    static constexpr std::string_view name = "LightType";
    static constexpr std::array<EnumEntry, 2> entries{{{"Directional", 0}, {"Point", 1}}};
};

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color;
    float intensity = 1.0f;
    float range = 10.0f;

    static void describe(TypeBuilder<Light>& t);

    void onEnable() override;
    void onDisable() override;

private:
    friend class RenderLists;
    int renderSlot_ = -1;  // in the world's render lists while enabled
};

}  // namespace engine
