#pragma once
// A turning prop. Rotation: turns about one local axis by `speed` degrees every frame (not
// scaled by frame time, so a pause does not stop it). Pendulum: swings ± pendulum_dist degrees
// about its start angle, one way per pendumum_time seconds, forever.

#include <array>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class RotateObject : public engine::Component {
public:
    enum class Typee : int { Rotation = 0, Pendulum = 1 };
    enum class RotationAxis : int { X = 0, Y = 1, Z = 2 };

    Typee r_type = Typee::Rotation;
    RotationAxis axis = RotationAxis::Z;
    float pendulum_dist = 1.0f;  // degrees either side
    float pendumum_time = 1.0f;  // seconds per swing one way
    float speed = 0.0f;          // degrees per frame

    static void describe(engine::TypeBuilder<RotateObject>& t);

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game

template <>
struct engine::EnumTraits<game::RotateObject::Typee> {
    static constexpr std::string_view name = "Typee";
    static constexpr std::array<engine::EnumEntry, 2> entries{{{"Rotation", 0}, {"Pendulum", 1}}};
};

template <>
struct engine::EnumTraits<game::RotateObject::RotationAxis> {
    static constexpr std::string_view name = "RotationAxis";
    static constexpr std::array<engine::EnumEntry, 3> entries{{{"X", 0}, {"Y", 1}, {"Z", 2}}};
};
