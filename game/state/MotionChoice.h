#pragma once
// Reduced motion, for players whom moving pages make unwell or who simply want speed: page
// entrances jump to their final layout and pulsing buttons stay still. The player's choice is a
// preference (1 on, 0 off); `--reduce-motion` turns it on for one run without storing it.

#include <string_view>

namespace engine {
class World;
}

namespace game {

class MotionChoice {
public:
    static constexpr std::string_view kPrefKey = "ReduceMotion";

    // On when the run asks for it or the world's store holds 1 under kPrefKey.
    static bool reduced(engine::World& world);
    // The player's stored choice (off without a store), and setting it.
    static bool stored(engine::World& world);
    static void store(engine::World& world, bool reduced);
    static void setForRun(bool reduced) { forRun_ = reduced; }
    static bool forRun() { return forRun_; }

private:
    static inline bool forRun_ = false;  // a run value: put back by resetRunValues
};

}  // namespace game
