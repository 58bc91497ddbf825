/*
 * Chooses the clip an object's Animation plays from named bool and float parameters. rebuild()
 * turns the authored texts into parameters_, conditions_ and states_, which refer to one another
 * by index and so are rebuilt together. Game code sets parameters; onLateUpdate() moves a running
 * fade on, then evaluate() takes the first state whose conditions all hold. When that choice
 * changes, the current pose is captured, the new clip is played, and blend() eases from one to the
 * other over crossFade seconds.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "engine/anim/Animation.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool parseNumber(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    // The whole text must be a number, so "0.5x" fails. from_chars also reads "inf" and "nan",
    // which the last test refuses.
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// "'name' what", built by appending: the optimiser warns wrongly on "'" + std::string(...).
std::string quoted(std::string_view name, std::string_view what) {
    std::string out;
    out.reserve(name.size() + what.size() + 3);
    out += '\'';
    out += name;
    out += "' ";
    out += what;
    return out;
}

}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("boolParameters", &Animator::boolParameters);
    t.field("floatParameters", &Animator::floatParameters);
    t.field("states", &Animator::states);
    t.field("crossFade", &Animator::crossFade);
}

void Animator::onStart() {
    ensureBuilt();
}

void Animator::onLateUpdate() {
    // The fade goes on first, so a change in this frame starts from the pose it shows.
    if (fading_) {
        fadeTime_ += world().time().deltaTime;
        if (fadeTime_ < crossFade) {
            // No division by zero: fadeTime_ starts at 0, so passing the test above means
            // crossFade is positive. With a crossFade of 0.2, 0.05 seconds in gives a weight of
            // 0.25.
            blend(fadeTime_ / crossFade);
        } else {
            fading_ = false;  // the clip's own pose from here on, exactly
        }
    }
    evaluate();
}

// Records the pose of just those objects the new clip has tracks for. It must run before play(),
// which overwrites that pose with the clip's first key.
void Animator::captureFadeFrom(const Animation& animation, std::string_view clip) {
    // Cleared even when the clip is unknown, so evaluate() sees an empty list and starts no fade.
    fadeFrom_.clear();
    const AnimationClip* c = animation.clip(clip);
    if (c == nullptr) return;
    for (const AnimationTrack& track : c->tracks()) {
        GameObject* o = track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
        if (o == nullptr) continue;
        const Transform& t = o->transform();
        fadeFrom_.push_back(
            {Handle<GameObject>(o), t.localPosition(), t.localRotation(), t.localScale()});
    }
}

// Weight 0 gives the captured pose, 1 the clip's. The transforms are read as the clip's pose, so
// Animation must have posed them anew since the last blend. From x = 2 towards a clip's 4, a
// weight of 0.25 gives 2.5.
void Animator::blend(float weight) {
    for (const Pose& p : fadeFrom_) {
        GameObject* o = p.target.get();
        if (o == nullptr) continue;
        Transform& t = o->transform();
        t.setLocalPosition(glm::mix(p.position, t.localPosition(), weight));
        t.setLocalRotation(glm::slerp(p.rotation, t.localRotation(), weight));
        t.setLocalScale(glm::mix(p.scale, t.localScale(), weight));
    }
}

void Animator::rebuild() {
    std::vector<Parameter> old = std::move(parameters_);
    parameters_.clear();
    const auto declare = [&](const std::vector<std::string>& names, bool isFloat) {
        for (const std::string& n : names) {
            // A name may be declared once across both types. Bools are declared first, so a name
            // in both lists stays a bool.
            if (n.empty() || find(n, true) >= 0 || find(n, false) >= 0) {
                log::warn("Animator:: '" + gameObject().name() + "': parameter '" + n +
                          "' is empty or declared twice; left out");
                continue;
            }
            Parameter p{n, isFloat, 0.0f};
            for (const Parameter& o : old) {
                // Values survive a rebuild by name and type; a bool that has become a float starts
                // again at 0.
                if (o.name == n && o.isFloat == isFloat) p.value = o.value;
            }
            parameters_.push_back(std::move(p));
        }
    };
    // Parameters come before states, because parseState() resolves names to indices in
    // parameters_.
    declare(boolParameters, false);
    declare(floatParameters, true);

    conditions_.clear();
    states_.clear();
    for (std::size_t i = 0; i < states.size(); ++i) {
        State s;
        std::string error;
        const auto mark = conditions_.size();
        if (parseState(states[i], s, error)) {
            states_.push_back(std::move(s));
        } else {
            // Drops the conditions a state had added before its error was found.
            conditions_.resize(mark);
            log::warn("Animator:: '" + gameObject().name() + "': states[" + std::to_string(i) +
                      "] \"" + states[i] + "\": " + error + "; state left out");
        }
    }
    // The old index may mean another state now; with -1, the next state chosen counts as a change
    // and is played.
    current_ = -1;
    built_ = true;
}

// Reads a text such as "run: moving, !hurt, speed >= 0.5" into a clip name and three conditions.
// On false, `error` says why and conditions_ may hold part of the state, which rebuild() cuts off.
bool Animator::parseState(std::string_view text, State& state, std::string& error) {
    const auto colon = text.find(':');
    const std::string_view clip = trim(text.substr(0, colon));
    if (clip.empty()) {
        error = "no clip name (expected \"clip: condition, ...\")";
        return false;
    }
    state.clip = std::string(clip);
    // A state's conditions lie side by side in the shared list, from `first` on for `count`
    // entries.
    state.first = static_cast<std::uint32_t>(conditions_.size());
    std::string_view rest =
        colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    if (trim(rest).empty()) return true;  // no conditions: always holds
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view item = trim(rest.substr(0, comma));
        Condition c;
        const auto opAt = item.find_first_of("<>");
        if (opAt == std::string_view::npos) {
            const bool negated = !item.empty() && item.front() == '!';
            const std::string_view name = trim(negated ? item.substr(1) : item);
            // A trailing comma ends up here: "run: moving," is an error, while "run:" has no
            // conditions and is accepted above.
            if (name.empty()) {
                error = "an empty condition";
                return false;
            }
            c.parameter = find(name, false);
            if (c.parameter < 0) {
                error = quoted(name, "is not a bool parameter");
                return false;
            }
            c.op = negated ? Op::IsFalse : Op::IsTrue;
        } else {
            const std::string_view name = trim(item.substr(0, opAt));
            // In "speed >= 0.5" the operator is at 6 and '=' at 7, so the number is read from 8 on
            // and trimmed.
            const bool orEqual = opAt + 1 < item.size() && item[opAt + 1] == '=';
            const bool greater = item[opAt] == '>';
            c.op = greater ? (orEqual ? Op::GreaterEqual : Op::Greater)
                           : (orEqual ? Op::LessEqual : Op::Less);
            c.parameter = find(name, true);
            if (c.parameter < 0) {
                error = quoted(name, "is not a float parameter");
                return false;
            }
            const std::string_view number = trim(item.substr(opAt + (orEqual ? 2 : 1)));
            if (!parseNumber(number, c.threshold)) {
                error = quoted(number, "is not a number");
                return false;
            }
        }
        conditions_.push_back(c);
        ++state.count;
        if (comma == std::string_view::npos) return true;
        rest = rest.substr(comma + 1);
    }
}

int Animator::find(std::string_view name, bool isFloat) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].isFloat == isFloat && parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into parameters_ and does not outlive a rebuild.
Animator::Parameter* Animator::parameter(std::string_view name, bool isFloat) {
    ensureBuilt();
    const int i = find(name, isFloat);
    if (i >= 0) return &parameters_[static_cast<std::size_t>(i)];
    // Remembered by name alone, so a name missing both as a bool and as a float is logged once.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        log::warn("Animator:: '" + gameObject().name() + "' has no " +
                  (isFloat ? "float" : "bool") + " parameter '" + std::string(name) + "'");
    }
    return nullptr;
}

void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = parameter(name, false)) p->value = value ? 1.0f : 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = parameter(name, true)) p->value = value;
}

void Animator::setFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    Parameter* p = parameter(name, true);
    if (p == nullptr) return;
    // Jumps straight to the target, which also keeps the division below from a zero dampTime.
    if (dampTime <= 0.0f) {
        p->value = target;
        return;
    }
    // Closes a share of the gap that depends on elapsed time, not on the number of steps. From 0
    // to 1 with a dampTime of 0.1, one step of 0.1 gives about 0.63, and so do two of 0.05. A
    // negative deltaTime counts as 0.
    p->value += (target - p->value) * (1.0f - std::exp(-std::max(deltaTime, 0.0f) / dampTime));
}

// Unlike the setters, the getters neither build the tables nor log: an unknown name, or a call
// before the build, reads as false or 0.
bool Animator::getBool(std::string_view name) const {
    const int i = find(name, false);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].value != 0.0f;
}

float Animator::getFloat(std::string_view name) const {
    const int i = find(name, true);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].value : 0.0f;
}

// Names the chosen state's clip, even if Animation could not play it. The view points into states_
// and ends with a rebuild.
std::string_view Animator::currentClip() const {
    return current_ >= 0 ? std::string_view(states_[static_cast<std::size_t>(current_)].clip)
                         : std::string_view{};
}

bool Animator::holds(const Condition& c) const {
    const float v = parameters_[static_cast<std::size_t>(c.parameter)].value;
    switch (c.op) {
        case Op::IsTrue:
            return v != 0.0f;
        case Op::IsFalse:
            return v == 0.0f;
        case Op::Greater:
            return v > c.threshold;
        case Op::Less:
            return v < c.threshold;
        case Op::GreaterEqual:
            return v >= c.threshold;
        case Op::LessEqual:
            return v <= c.threshold;
    }
    return false;
}

void Animator::evaluate() {
    ensureBuilt();
    int chosen = -1;
    // List order is priority. A state without conditions holds at once, so it serves as the
    // fallback when last. With "hurt: hit", "run: speed > 0.1" and "idle", a speed of 0.05 and no
    // hit chooses index 2.
    for (std::size_t i = 0; i < states_.size() && chosen < 0; ++i) {
        const State& s = states_[i];
        bool all = true;
        for (std::uint32_t k = 0; k < s.count && all; ++k)
            all = holds(conditions_[s.first + k]);
        if (all) chosen = static_cast<int>(i);
    }
    // While the same state holds nothing is replayed, so a clip that plays once rests on its last
    // key.
    if (chosen == current_) return;
    // Set before playing, so a missing clip is logged once per change and not every frame.
    current_ = chosen;

    Animation* animation = animation_.get();
    if (animation == nullptr) {
        animation = gameObject().getComponent<Animation>();
        if (animation == nullptr) {
            if (!warnedNoAnimation_) {
                warnedNoAnimation_ = true;
                log::warn("Animator:: '" + gameObject().name() + "' has no Animation to play");
            }
            return;
        }
        animation_ = Handle<Animation>(animation);
    }
    // An unfinished fade can be dropped: onLateUpdate() has already blended this frame's pose, and
    // the capture below starts from it.
    fading_ = false;
    if (chosen < 0) {
        animation->stop();
        return;
    }
    const std::string& clip = states_[static_cast<std::size_t>(chosen)].clip;
    if (crossFade > 0.0f) captureFadeFrom(*animation, clip);
    if (animation->play(clip) && crossFade > 0.0f && !fadeFrom_.empty()) {
        fading_ = true;
        fadeTime_ = 0.0f;
        // play() has just posed the first key; a weight of 0 puts the captured pose back, so this
        // frame shows no jump.
        blend(0.0f);
    }
}

}  // namespace engine
