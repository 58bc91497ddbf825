#pragma once
// The world's tweens: positions, scales, rotations, shakes, punches and plain values driven
// over time along an easing curve. Install once per world; the frame hook then steps every tween
// with the scaled frame time, after timed calls and routines (see Lifecycle.h).
//
// The model:
// - A request waits out its delay, then starts: only then are its start values read (a move
//   goes from wherever the object is at that moment). The "from" operations are the exception:
//   they put the object at the given value at once, so it sits there during the delay, and
//   return it to where it was when they were called.
// - Replacement: when a move, scale, rotate, shake or punch tween starts on an object that runs
//   one of the same kind (a move to, from or by are all moves; punches of position, rotation and
//   scale are separate kinds), the running one is stopped without its handlers, unless both were
//   asked for with identical arguments: then the new one is dropped instead and the running one
//   goes on undisturbed. Identical means every argument equal, handler names and targets
//   included (no target is the same as the tweened object); a request carrying a C++ callback
//   is never identical to another. Of two conflicting requests that start in the same frame, the
//   one made later wins. Value tweens never replace each other; any number may run on one
//   object.
// - Only the axes given are written; the others stay free for anything else to change.
// - A pause (time scale 0) holds every tween and every delay, except those asked for unscaled
//   (TweenParams::unscaled): they run in real time, for the pages shown while the game is
//   paused. An object that is not active in the hierarchy holds its tweens of either kind:
//   they go on where they were once it is active again.
// - A tween whose object is destroyed (or is being destroyed this frame) ends silently.
// - Handlers by name are delivered like named messages (GameObject::sendMessage): to every
//   component of the target that has the method; a target that is inactive gets nothing.
// - A finishing tween writes its exact target value, then its per-step handler runs with that
//   value, then it is gone (count() no longer sees it), then its completion handler runs. A
//   completion handler may start new tweens, which begin at the moment the old one ended, not
//   at the end of the frame, so chained legs keep their rhythm; it may also destroy the object.
// - Loops and ping-pongs carry the spare time of a frame into the next leg, so they never drift;
//   each finished leg ends exactly on its end value and calls the completion handler; the delay
//   is waited out once, before the first leg. A ping-pong leg backwards plays the curve in
//   reverse.
// - Speed instead of time: the duration is the distance to cover (Euler degrees for rotations,
//   the change of the value for value tweens) divided by the speed, measured when it starts.
// - Shakes jitter the position by up to the amount on each axis, fading out along the curve
//   (linear: straight down to nothing); punches swing out by the amount and ring back along the
//   punch curve, whatever ease is asked for. Both end where they began.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/tween/TweenParams.h"
#include "engine/tween/TweenTable.h"

namespace engine {

class GameObject;
class World;

class Tweens {
public:
    // Provides the service on `world` and hooks it into the frame. Installing twice returns the
    // installed one.
    static Tweens& install(World& world);
    // The installed service; asserts there is one.
    static Tweens& of(World& world);
    static Tweens* find(World& world);

    explicit Tweens(World& world);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenId moveTo(GameObject& object, const Axes& position, TweenParams params = {});
    TweenId moveFrom(GameObject& object, const Axes& position, TweenParams params = {});
    // Adds the amount to the world (or, local, the parent-space) position.
    TweenId moveBy(GameObject& object, const Axes& amount, TweenParams params = {});
    TweenId scaleTo(GameObject& object, const Axes& scale, TweenParams params = {});
    TweenId scaleFrom(GameObject& object, const Axes& scale, TweenParams params = {});
    // Euler degrees; each axis turns the short way round.
    TweenId rotateTo(GameObject& object, const Axes& eulerDegrees, TweenParams params = {});
    // Euler degrees added as given: 360 is a full turn.
    TweenId rotateBy(GameObject& object, const Axes& eulerDegrees, TweenParams params = {});
    TweenId shakePosition(GameObject& object, const Axes& amount, TweenParams params = {});
    TweenId punchPosition(GameObject& object, const Axes& amount, TweenParams params = {});
    TweenId punchRotation(GameObject& object, const Axes& eulerDegrees, TweenParams params = {});
    TweenId punchScale(GameObject& object, const Axes& amount, TweenParams params = {});
    // Values reported to the per-step handlers; `object` gives the tween its lifetime.
    TweenId valueTo(GameObject& object, float from, float to, TweenParams params = {});
    TweenId valueTo(GameObject& object, const glm::vec2& from, const glm::vec2& to,
                    TweenParams params = {});
    TweenId valueTo(GameObject& object, const glm::vec3& from, const glm::vec3& to,
                    TweenParams params = {});
    TweenId valueTo(GameObject& object, const Color& from, const Color& to,
                    TweenParams params = {});

    // The same operations with an argument table (see TweenTable.h).
    TweenId moveTo(GameObject& object, const TweenTable& args);
    TweenId moveFrom(GameObject& object, const TweenTable& args);
    TweenId moveBy(GameObject& object, const TweenTable& args);
    TweenId scaleTo(GameObject& object, const TweenTable& args);
    TweenId scaleFrom(GameObject& object, const TweenTable& args);
    TweenId rotateTo(GameObject& object, const TweenTable& args);
    TweenId rotateBy(GameObject& object, const TweenTable& args);
    TweenId shakePosition(GameObject& object, const TweenTable& args);
    TweenId punchPosition(GameObject& object, const TweenTable& args);
    TweenId punchRotation(GameObject& object, const TweenTable& args);
    TweenId punchScale(GameObject& object, const TweenTable& args);
    // The type of "from" and "to" picks the value kind; they must agree.
    TweenId valueTo(GameObject& object, const TweenTable& args);

    // Stopping is silent: no handler of a stopped tween runs. Waiting tweens count as well.
    void stop(TweenId id);
    void stop(const GameObject& object);
    void stop(const GameObject& object, TweenKind kind);
    void stopAll();
    // Tweens of the object, waiting or running.
    int count(const GameObject& object) const;
    int count(const GameObject& object, TweenKind kind) const;
    bool isActive(TweenId id) const;
    // Every tween of the world, waiting or running.
    std::size_t activeCount() const;

    // Keeps room for `tweens` records so starting them never allocates.
    void reserve(std::size_t tweens);

    // Steps every tween by `deltaTime` seconds, scaled or not.
    void update(float deltaTime);
    // Steps the tweens in scaled time by `deltaTime` and the unscaled ones by
    // `unscaledDeltaTime`; the frame hook calls it with the frame's times (the real one clamped
    // like the scaled one, so a stalled frame does not skip an entrance).
    void update(float deltaTime, float unscaledDeltaTime);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
