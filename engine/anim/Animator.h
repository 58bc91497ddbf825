#pragma once
// Chooses which clip of its object's Animation plays from named parameters that code sets.
// States are tried in their authored order after the frame's updates; the first whose
// conditions all hold plays its clip, from the clip's start only when the state changes. A clip
// keeps its own wrap mode, so a looping one loops while its state lasts and a once clip holds
// its last key. When no state holds, the animation stops and the pose stays where it is, so a
// last state without conditions is the usual rest pose. With `crossFade` above 0, a change of
// state eases from the pose shown over that many seconds instead of jumping to the new clip.
//
//   "boolParameters":  ["grounded", "jump"],        (start false)
//   "floatParameters": ["speed"],                   (start 0)
//   "states": ["head_jump: jump",
//              "head_run: grounded, speed > 6",
//              "head_walk: grounded, speed > 0.1",
//              "head_idle"]
//
// A condition is "name" or "!name" for a bool, "name OP number" with OP one of > < >= <= for a
// float. A state naming an unknown parameter, or written wrongly, is logged and left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Animation;
class GameObject;

class Animator : public Component {
public:
    std::vector<std::string> boolParameters;
    std::vector<std::string> floatParameters;
    std::vector<std::string> states;
    float crossFade = 0.0f;  // seconds; 0 switches clips at once

    static void describe(TypeBuilder<Animator>& t);

    void onStart() override;
    void onLateUpdate() override;

    // Setting a name that is not a parameter of that kind is logged once per name and ignored.
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    // Moves the value towards `target` as if `deltaTime` seconds passed, easing exponentially:
    // `dampTime` is the time constant in seconds, so after dampTime the value has covered about
    // 63% of the way and after 3 x dampTime about 95%. A dampTime of 0 or less sets it at once.
    void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
    // False or 0 for a name that is not a parameter of that kind.
    bool getBool(std::string_view name) const;
    float getFloat(std::string_view name) const;

    // The clip of the state chosen in the last evaluation, or empty when none held.
    std::string_view currentClip() const;
    // Re-reads the authored parameters and states: done on first use, and needed again only
    // when code changes those fields afterwards. Values of parameters kept by name survive.
    void rebuild();
    // Picks the state for the current parameters and plays it; runs after every update.
    void evaluate();

private:
    enum class Op : std::uint8_t { IsTrue, IsFalse, Greater, Less, GreaterEqual, LessEqual };
    struct Parameter {
        std::string name;
        bool isFloat = false;
        float value = 0.0f;  // a bool is 0 or 1
    };
    struct Condition {
        int parameter = 0;
        Op op = Op::IsTrue;
        float threshold = 0.0f;
    };
    struct State {
        std::string clip;
        // Conditions of every state, in one list: this state's run from `first` for `count`.
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };

    // The local pose of an object the entered clip animates, as it was shown at the change.
    struct Pose {
        Handle<GameObject> target;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    void ensureBuilt() {
        if (!built_) rebuild();
    }
    int find(std::string_view name, bool isFloat) const;
    Parameter* parameter(std::string_view name, bool isFloat);
    bool parseState(std::string_view text, State& state, std::string& error);
    bool holds(const Condition& c) const;
    void captureFadeFrom(const Animation& animation, std::string_view clip);
    void blend(float weight);

    std::vector<Parameter> parameters_;
    std::vector<Condition> conditions_;
    std::vector<State> states_;
    std::vector<Pose> fadeFrom_;
    float fadeTime_ = 0.0f;  // seconds into the cross-fade
    bool fading_ = false;
    std::vector<std::string> warned_;  // names already reported as unknown
    Handle<Animation> animation_;
    int current_ = -1;  // index into states_, -1 for none
    bool built_ = false;
    bool warnedNoAnimation_ = false;
};

}  // namespace engine
