/*
 * Each SDL event runs through one switch that either feeds the input service at once or sets a
 * flag in the returned request for the caller to act on. Positions are scaled with the sizes last
 * given to setSizes, so a resize has to be followed by a new call or later touches land at the old
 * scale. What is remembered between events is whether the left button is held and which SDL finger
 * owns which slot; this decides whether a move or a release is passed on as a touch. Key codes
 * become engine names through a fixed mapping.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <cstdio>

#include "engine/input/Input.h"

namespace engine {

void SdlInput::setSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // A zero or negative size keeps the last usable one: toPixels divides by windowSize_, and the
    // input service is handed drawableSize_ below.
    if (windowSize.x > 0 && windowSize.y > 0) windowSize_ = glm::vec2(windowSize);
    if (drawableSize.x > 0 && drawableSize.y > 0) drawableSize_ = glm::vec2(drawableSize);
    input_.setScreenSize(drawableSize_);
}

glm::vec2 SdlInput::toPixels(float x, float y) const {
    // A pure scale without an offset, so it serves relative movement as well as positions. With a
    // 1280x720 window and a 2560x1440 drawable the factor is 2, and (100, 50) becomes (200, 100).
    return glm::vec2(x, y) * (drawableSize_ / windowSize_);
}

// Gives the finger's engine id, or -1 when it has none. Only a finger landing claims a slot, so
// motion or lifting of a finger that never got one, or that reset() forgot, is dropped by the
// caller.
int SdlInput::fingerSlot(std::int64_t sdlFinger, bool claim) {
    // Finger ids are slot + 1; nine slots fit an int.
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i].used && fingers_[i].sdlFinger == sdlFinger) return static_cast<int>(i) + 1;
    }
    if (!claim) return -1;
    // The lowest free slot is taken: if fingers 1 and 2 are down and 1 lifts, the next to land is
    // 1 again while 2 keeps its id.
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i].used) {
            fingers_[i] = {true, sdlFinger};
            return static_cast<int>(i) + 1;
        }
    }
    return -1;  // a tenth finger is ignored until one lifts
}

void SdlInput::reset() {
    mouseHeld_ = false;
    fingers_ = {};
    input_.reset();
}

WindowRequest SdlInput::handle(const SDL_Event& e) {
    WindowRequest request;
    switch (e.type) {
        case SDL_QUIT:
            request.quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    request.quit = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    request.focusGained = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Releases would go to another window, so nothing held here may stay held.
                    reset();
                    request.focusLost = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    request.resized = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 at =
                toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT) {
                input_.feedKey("Mouse0", down);
                // The touch follows changes of the held state, the key follows every event. After
                // a reset() with the button still down, the late release therefore feeds "Mouse0"
                // up but ends no touch.
                if (down != mouseHeld_) {
                    input_.feedTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, at);
                    mouseHeld_ = down;
                }
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                input_.feedKey("Mouse1", down);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Fed whether or not a button is held; only the touch below depends on the left
            // button.
            input_.feedPointerMotion(
                toPixels(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)));
            if (mouseHeld_) {
                input_.feedTouch(
                    0, TouchPhase::Moved,
                    toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            const int id = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // drawable size directly instead of going through toPixels: (0.5, 0.25) on 1280x720 is
            // (640, 180).
            const glm::vec2 at = glm::vec2(e.tfinger.x, e.tfinger.y) * drawableSize_;
            if (e.type == SDL_FINGERDOWN) {
                input_.feedTouch(id, TouchPhase::Began, at);
            } else if (e.type == SDL_FINGERMOTION) {
                input_.feedTouch(id, TouchPhase::Moved, at);
            } else {
                input_.feedTouch(id, TouchPhase::Ended, at);
                // Freed only once the end has been fed, so the id can go to the next finger that
                // lands.
                fingers_[static_cast<std::size_t>(id - 1)] = {};  // id >= 1 here
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Typed text comes as its own event in UTF-8, with the keyboard layout already
            // applied, so it is not derived from the key names below.
            input_.feedText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat != 0) break;  // a held key is one press
            const std::string name = engineKeyName(e.key.keysym.sym);
            if (!name.empty()) input_.feedKey(name, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
    return request;
}

std::string engineKeyName(std::int32_t key) {
    // SDL's letter codes are the lower-case ASCII ones, while engine names are upper case: SDLK_c
    // is 'A' + 2, "C".
    if (key >= SDLK_a && key <= SDLK_z)
        return std::string(1, static_cast<char>('A' + key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return std::string(1, static_cast<char>('0' + key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        // Formatted by hand: "F" + to_string trips GCC 12's -Wrestrict at -O3.
        char name[4];
        // The longest result, "F12", fills the four bytes together with its terminator; a wider
        // range of keys would need a larger buffer.
        std::snprintf(name, sizeof name, "F%d", static_cast<int>(key - SDLK_F1 + 1));
        return name;
    }
    switch (key) {
        case SDLK_ESCAPE:
            return "Escape";
        case SDLK_DELETE:
            return "Delete";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_SPACE:
            return "Space";
        case SDLK_RETURN:
            return "Return";
        case SDLK_KP_ENTER:
            return "KeypadEnter";
        case SDLK_TAB:
            return "Tab";
        case SDLK_LCTRL:
            return "LeftControl";
        case SDLK_RCTRL:
            return "RightControl";
        case SDLK_LALT:
            return "LeftAlt";
        case SDLK_RALT:
            return "RightAlt";
        case SDLK_LSHIFT:
            return "LeftShift";
        case SDLK_RSHIFT:
            return "RightShift";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_UP:
            return "Up";
        case SDLK_DOWN:
            return "Down";
        case SDLK_AC_BACK:
            return "Escape";  // a phone's back button leaves a screen like Escape
        default:
            // handle() takes the empty name as a sign to feed nothing.
            return {};
    }
}

}  // namespace engine
