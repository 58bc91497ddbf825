/*
 * Reads a table of named arguments into the typed form a tween is started with. readTable walks
 * the entries once, has classify name each key, and writes timing, options and handlers straight
 * into the caller's params, while it only remembers the entries for the vector and the single
 * axes. Those are applied after the walk, so that a single axis overrides the vector. A value of
 * the wrong type is logged and leaves the output as it was; an unknown key passes silently.
 */
#include "engine/tween/TweenTable.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/tween/NameMatch.h"

namespace engine {
namespace {

void badType(std::string_view key, const char* wanted) {
    log::warn("tween:: argument '" + std::string(key) + "' takes " + wanted + "; ignored");
}

// Accepts an int as well as a float, since tables write {"time", 5}; a double was already narrowed
// when the argument was built. A bool is refused. `out` is written only on success, which
// readTable relies on for the single axes.
bool readNumber(const TweenEntry& e, float& out) {
    if (const float* f = std::get_if<float>(&e.value.get())) {
        out = *f;
        return true;
    }
    if (const int* i = std::get_if<int>(&e.value.get())) {
        out = static_cast<float>(*i);
        return true;
    }
    badType(e.key, "a number");
    return false;
}

// Takes an enumerator, a number or a name. On failure `out` keeps what it had: the field's
// default, or the value of an earlier entry with the same key.
void readEase(const TweenEntry& e, Ease& out) {
    std::optional<Ease> ease;
    if (const Ease* v = std::get_if<Ease>(&e.value.get())) {
        ease = *v;
    } else if (const int* i = std::get_if<int>(&e.value.get())) {
        ease = easeFromNumber(*i);
    } else if (const std::string_view* s = std::get_if<std::string_view>(&e.value.get())) {
        ease = easeFromName(*s);
    } else {
        badType(e.key, "an ease name or number");
        return;
    }
    if (ease) {
        out = *ease;
    } else {
        log::warn("tween:: unknown ease in '" + std::string(e.key) + "'; the default applies");
    }
}

void readLoop(const TweenEntry& e, LoopType& out) {
    std::optional<LoopType> loop;
    if (const LoopType* v = std::get_if<LoopType>(&e.value.get())) {
        loop = *v;
    } else if (const int* i = std::get_if<int>(&e.value.get())) {
        loop = loopTypeFromNumber(*i);
    } else if (const std::string_view* s = std::get_if<std::string_view>(&e.value.get())) {
        loop = loopTypeFromName(*s);
    } else {
        badType(e.key, "a loop type name or number");
        return;
    }
    if (loop) {
        out = *loop;
    } else {
        log::warn("tween:: unknown loop type in '" + std::string(e.key) + "'; none applies");
    }
}

// The view is stored as it is, so the table's string has to stay alive while the params are in
// use; requestOf interns the name before the starting call returns.
void readName(const TweenEntry& e, std::string_view& out) {
    if (const std::string_view* s = std::get_if<std::string_view>(&e.value.get())) {
        out = *s;
    } else {
        badType(e.key, "a method name");
    }
}

void readObject(const TweenEntry& e, GameObject*& out) {
    if (GameObject* const* o = std::get_if<GameObject*>(&e.value.get())) {
        out = *o;
    } else {
        badType(e.key, "an object");
    }
}

}  // namespace

const TweenArg* TweenTable::find(std::string_view key) const {
    const TweenArg* found = nullptr;
    for (const TweenEntry& e : entries_) {
        // No early exit: a later entry with the same key replaces an earlier one.
        if (sameNameIgnoringCase(e.key, key)) found = &e.value;
    }
    return found;
}

namespace {

enum class Key {
    Other,
    X,
    Y,
    Z,
    Vector,
    Time,
    Speed,
    Delay,
    EaseType,
    LoopType,
    IsLocal,
    OnComplete,
    OnCompleteTarget,
    OnUpdate,
    OnUpdateTarget,
};

// Sorted by length first: a key is compared with the few names of its own length only.
Key classify(std::string_view k, std::string_view vectorKey) {
    const auto is = [k](std::string_view name) { return sameNameIgnoringCase(k, name); };
    switch (k.size()) {
        case 1:
            if (is("x")) return Key::X;
            if (is("y")) return Key::Y;
            if (is("z")) return Key::Z;
            break;
        case 4:
            if (is("time")) return Key::Time;
            break;
        case 5:
            if (is("speed")) return Key::Speed;
            if (is("delay")) return Key::Delay;
            break;
        case 7:
            if (is("islocal")) return Key::IsLocal;
            break;
        case 8:
            if (is("easetype")) return Key::EaseType;
            if (is("looptype")) return Key::LoopType;
            if (is("onupdate")) return Key::OnUpdate;
            break;
        case 10:
            if (is("oncomplete")) return Key::OnComplete;
            break;
        case 14:
            if (is("onupdatetarget")) return Key::OnUpdateTarget;
            break;
        case 16:
            if (is("oncompletetarget")) return Key::OnCompleteTarget;
            break;
        default:
            break;
    }
    // Checked last, so a fixed name wins over an equal vector key. An empty key means the
    // operation has no vector, and then "position" and its like count as Other.
    if (!vectorKey.empty() && is(vectorKey)) return Key::Vector;
    return Key::Other;
}

}  // namespace

void readTable(const TweenTable& table, std::string_view vectorKey, Axes& axes, TweenParams& p) {
    // Entries, not values, are kept: a repeated key simply points to its last entry, and a wrong
    // type is reported once, when that entry is read.
    const TweenEntry* vector = nullptr;
    const TweenEntry* single[3] = {nullptr, nullptr, nullptr};
    for (const TweenEntry& e : table) {
        switch (classify(e.key, vectorKey)) {
            case Key::X:
                single[0] = &e;
                break;
            case Key::Y:
                single[1] = &e;
                break;
            case Key::Z:
                single[2] = &e;
                break;
            case Key::Vector:
                vector = &e;
                break;
            case Key::Time:
                readNumber(e, p.time);
                break;
            case Key::Speed:
                readNumber(e, p.speed);
                break;
            case Key::Delay:
                readNumber(e, p.delay);
                break;
            case Key::EaseType:
                readEase(e, p.ease);
                break;
            case Key::LoopType:
                readLoop(e, p.loop);
                break;
            case Key::IsLocal:
                if (const bool* b = std::get_if<bool>(&e.value.get())) {
                    p.local = *b;
                } else {
                    badType(e.key, "true or false");
                }
                break;
            case Key::OnComplete:
                readName(e, p.onComplete);
                break;
            case Key::OnCompleteTarget:
                readObject(e, p.onCompleteTarget);
                break;
            case Key::OnUpdate:
                readName(e, p.onUpdate);
                break;
            case Key::OnUpdateTarget:
                readObject(e, p.onUpdateTarget);
                break;
            case Key::Other:
                break;  // the operation's own keys, or unknown ones
        }
    }
    // The whole vector first, single axes over it, whatever their order in the table.
    if (vector != nullptr) {
        if (const glm::vec3* v3 = std::get_if<glm::vec3>(&vector->value.get())) {
            // Replaces all axes at once, mask 7. With "position" (1, 2, 3) and "y" 5 in the table,
            // the result is (1, 5, 3).
            axes = Axes(*v3);
        } else if (const glm::vec2* v2 = std::get_if<glm::vec2>(&vector->value.get())) {
            // A 2-D vector leaves z ungiven, so the tween does not touch it unless "z" is in the
            // table too.
            axes.withX(v2->x).withY(v2->y);
        } else {
            badType(vector->key, "a vector");
        }
    }
    // One variable serves all three axes because readNumber returns false without touching it, and
    // the axis is then skipped.
    float value = 0.0f;
    if (single[0] != nullptr && readNumber(*single[0], value)) axes.withX(value);
    if (single[1] != nullptr && readNumber(*single[1], value)) axes.withY(value);
    if (single[2] != nullptr && readNumber(*single[2], value)) axes.withZ(value);
}

// For tweens without axes, such as value tweens: the empty vector key matches nothing, and "x",
// "y" or "z" are read into a throwaway.
TweenParams paramsFromTable(const TweenTable& table) {
    Axes unused;
    TweenParams p;
    readTable(table, {}, unused, p);
    return p;
}

}  // namespace engine
