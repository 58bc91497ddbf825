#pragma once
// Turns SDL events into what the input service understands. Needs no window: the sizes that
// scale mouse and touch coordinates are given, so tests can drive it with hand-made events.
//
// The mouse is finger 0: the left button pressed, moved while held and released is a touch
// Began, Moved, Ended. Its buttons are also the keys "Mouse0" (left) and "Mouse1" (right), and
// every movement feeds the pointer delta for the mouse axes. Real fingers get ids 1..9 in the
// order they land. SDL mirrors touches as mouse events and mouse clicks as touches; both
// mirrors are dropped so one tap is never seen twice.

#include <array>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

class Input;

// What an event asks of the app beyond input.
struct WindowRequest {
    bool quit = false;
    bool focusGained = false;
    bool focusLost = false;
    bool resized = false;  // the caller reads the new sizes and passes them to setSizes
};

class SdlInput {
public:
    static constexpr int kMaxFingers = 9;

    explicit SdlInput(Input& input) : input_(input) {}

    // The window in SDL's coordinates (mouse events) and its drawable in pixels (what the
    // game sees). They differ on high-density screens.
    void setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);

    WindowRequest handle(const SDL_Event& event);

    // Forgets held fingers and buttons, with the input service's own state (focus loss).
    void reset();

private:
    glm::vec2 toPixels(float x, float y) const;
    int fingerSlot(std::int64_t sdlFinger, bool claim);

    Input& input_;
    glm::vec2 windowSize_{1280.0f, 720.0f};
    glm::vec2 drawableSize_{1280.0f, 720.0f};
    bool mouseHeld_ = false;
    // SDL finger ids by engine finger id - 1; a free slot is unused.
    struct Slot {
        bool used = false;
        std::int64_t sdlFinger = 0;
    };
    std::array<Slot, kMaxFingers> fingers_{};
};

// The engine's name of an SDL key code ("A", "Space", "LeftControl"), empty when the game has
// no use for the key.
std::string engineKeyName(std::int32_t sdlKeycode);

}  // namespace engine
