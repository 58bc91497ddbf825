#pragma once
// What a tween request says besides its target values: timing, curve, looping, space and the
// handlers it calls. Shared by the typed calls of Tweens and by argument tables.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Value.h"
#include "engine/tween/Ease.h"

namespace engine {

class GameObject;

enum class LoopType : std::uint8_t { None = 0, Loop = 1, PingPong = 2 };

// Loop types by name ("none", "loop", "pingPong"; any case) or number (0 to 2).
std::optional<LoopType> loopTypeFromName(std::string_view name);
std::optional<LoopType> loopTypeFromNumber(int number);

// What a tween drives; a new tween replaces a running one of the same kind on its object.
enum class TweenKind : std::uint8_t { Move, Scale, Rotate, Shake, Punch, PlainValue };

// Some or all of x, y and z. Axes that are not given are left alone by the tween.
class Axes {
public:
    Axes() = default;
    Axes(const glm::vec3& all) : value_(all), mask_(7) {}  // a vector gives all three
    static Axes x(float v) { return Axes().withX(v); }
    static Axes y(float v) { return Axes().withY(v); }
    static Axes z(float v) { return Axes().withZ(v); }
    Axes& withX(float v) { return set(0, v); }
    Axes& withY(float v) { return set(1, v); }
    Axes& withZ(float v) { return set(2, v); }

    const glm::vec3& value() const { return value_; }
    // Bit 0 x, bit 1 y, bit 2 z.
    std::uint8_t mask() const { return mask_; }
    bool has(int axis) const { return (mask_ >> axis) & 1u; }

private:
    Axes& set(int axis, float v) {
        value_[axis] = v;
        mask_ = static_cast<std::uint8_t>(mask_ | (1u << axis));
        return *this;
    }
    glm::vec3 value_{0.0f};
    std::uint8_t mask_ = 0;
};

struct TweenParams {
    float time = 1.0f;
    // Above 0: the duration is the distance to cover divided by this, and `time` is ignored.
    float speed = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::EaseOutExpo;
    LoopType loop = LoopType::None;
    // Positions and rotations in the parent's space rather than the world's. Scale is always
    // local.
    bool local = false;
    // Stepped in real time, so it runs while the game is paused (time scale 0); delays too.
    bool unscaled = false;

    // Handlers by method name, called like named messages on every component of the target
    // that has the method; the target defaults to the tweened object. The per-step handler gets
    // the current value of a value tween (and nothing for the other kinds).
    std::string_view onComplete{};
    GameObject* onCompleteTarget = nullptr;
    std::string_view onUpdate{};
    GameObject* onUpdateTarget = nullptr;

    // The same for engine code. Keep captures small (two pointers) so starting stays free of
    // allocation. A request with either of these is never "identical" to another one.
    std::function<void()> completed{};
    std::function<void(const Value&)> updated{};
};

// Names one tween; reads as finished once it completed, was stopped, replaced or dropped.
struct TweenId {
    std::uint32_t index = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

}  // namespace engine
