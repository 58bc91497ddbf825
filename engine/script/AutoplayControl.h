#pragma once
// Turns the game's autoplay bot on and off. The game provides it as a world service when it has
// a bot; scripts that say `autoplay` need one.

namespace engine {

class AutoplayControl {
public:
    virtual ~AutoplayControl() = default;
    virtual void setAutoplay(bool on) = 0;
};

}  // namespace engine
