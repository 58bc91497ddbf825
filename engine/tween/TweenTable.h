#pragma once
// Tween arguments as a table of named values, for game code written against that form:
//     tweens.moveTo(*obj, {{"y", 0.5f}, {"time", 5}, {"islocal", true}, {"oncomplete", "Down"}});
// Keys are matched without regard to case, and a key the operation does not use is ignored (so a
// misspelt key leaves its default in force). Integers and doubles are taken as floats; eases
// and loop types are accepted as enumerators, numbers or names. A value of the wrong type for
// its key is logged and ignored.
//
// Keys: "x", "y", "z" (single axes), "position" (move), "scale" (scale), "rotation" (rotate, Euler
// degrees), "amount" (move by, rotate by, shake, punch), "from" and "to" (value tweens: float,
// 2-D or 3-D vector, colour), "time", "speed", "delay", "easetype", "looptype", "islocal",
// "oncomplete", "oncompletetarget", "onupdate", "onupdatetarget".
//
// A table is a view of its entries and their strings, read during the call that takes it; it
// is not kept.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenParams.h"

namespace engine {

class GameObject;

class TweenArg {
public:
    using Storage = std::variant<std::monostate, int, float, bool, std::string_view, glm::vec2,
                                 glm::vec3, Color, GameObject*, Ease, LoopType>;

    TweenArg(int v) : v_(v) {}
    TweenArg(float v) : v_(v) {}
    TweenArg(double v) : v_(static_cast<float>(v)) {}
    TweenArg(bool v) : v_(v) {}
    // Strings are read during the call that takes the table; they are not kept.
    TweenArg(const char* v) : v_(std::string_view(v)) {}
    TweenArg(std::string_view v) : v_(v) {}
    TweenArg(const std::string& v) : v_(std::string_view(v)) {}
    TweenArg(const glm::vec2& v) : v_(v) {}
    TweenArg(const glm::vec3& v) : v_(v) {}
    TweenArg(const Color& v) : v_(v) {}
    TweenArg(GameObject& v) : v_(&v) {}
    TweenArg(GameObject* v) : v_(v) {}
    TweenArg(Ease v) : v_(v) {}
    TweenArg(LoopType v) : v_(v) {}

    const Storage& get() const { return v_; }

private:
    Storage v_;
};

struct TweenEntry {
    std::string_view key;
    TweenArg value;
};

class TweenTable {
public:
    TweenTable(std::initializer_list<TweenEntry> entries)
        : entries_(entries.begin(), entries.size()) {}
    TweenTable(std::span<const TweenEntry> entries) : entries_(entries) {}

    // The last entry with that key (any case), or null.
    const TweenArg* find(std::string_view key) const;
    const TweenEntry* begin() const { return entries_.data(); }
    const TweenEntry* end() const { return entries_.data() + entries_.size(); }

private:
    std::span<const TweenEntry> entries_;
};

// Reads the parts of a table every operation shares (timing, curve, loop, space, handlers) into
// `params`, and "x", "y", "z" over the vector under `vectorKey` ("position", "scale",
// "rotation", "amount") into `axes`.
void readTable(const TweenTable& table, std::string_view vectorKey, Axes& axes,
               TweenParams& params);
TweenParams paramsFromTable(const TweenTable& table);

}  // namespace engine
