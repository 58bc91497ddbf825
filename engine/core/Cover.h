#pragma once
// Something that covers the whole game for a while, as an advert covers an app on a phone. While
// it shows, the windowed frame loop suspends the world instead of stepping it (game time, timed
// calls, routines and tweens hold), moves the cover on by the real frame time and gives it the
// player's presses and the back key. What draws it is the cover's own business.

#include <glm/vec2.hpp>

namespace engine {

class Cover {
public:
    virtual ~Cover() = default;

    virtual bool isShowing() const = 0;
    // Moves the cover on by real seconds (never scaled: the game's clock is held).
    virtual void advanceShown(float realSeconds) { (void)realSeconds; }
    // A press of the pointer at `pixel` (drawable pixels, origin top left) on a screen of
    // `screenSize` pixels.
    virtual void pressShown(glm::vec2 pixel, glm::ivec2 screenSize) {
        (void)pixel;
        (void)screenSize;
    }
    // The Escape key, a phone's back button.
    virtual void backShown() {}
};

}  // namespace engine
