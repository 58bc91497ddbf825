/*
 * Reads and writes single characters of the record strings through two helpers. `at` turns any
 * position outside the string into '\0', which no reader accepts as a digit, and `withChar`
 * returns a changed copy, leaving the input alone.
 */
#include "game/state/DigitString.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace game::digits {

namespace {

char at(std::string_view s, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= s.size()) return '\0';
    return s[static_cast<std::size_t>(index)];
}

std::string withChar(std::string_view s, int index, char c) {
    assert(index >= 0 && "item indices are 0-based");
    std::string out(s);
    const auto pos = static_cast<std::size_t>(index);
    // Padding adds unowned or unrated items: index 3 on "10" first gives "1000", then '1' makes it
    // "1001".
    if (out.size() <= pos) out.resize(pos + 1, '0');
    out[pos] = c;
    return out;
}

}  // namespace

bool isOwned(std::string_view owned, int index) {
    return at(owned, index) == '1';
}

std::string withOwned(std::string_view owned, int index) {
    return withChar(owned, index, '1');
}

int starsAt(std::string_view stars, int index) {
    const char c = at(stars, index);
    return c >= '1' && c <= '3' ? c - '0' : 0;
}

std::string withStars(std::string_view stars, int index, int rating) {
    // Clamping keeps the result one valid digit: a rating of 5 is stored as '3'.
    return withChar(stars, index, static_cast<char>('0' + std::clamp(rating, 0, 3)));
}

int digitAt(std::string_view counts, int index) {
    const char c = at(counts, index);
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

std::string withDigit(std::string_view counts, int index, int value) {
    return withChar(counts, index, static_cast<char>('0' + std::clamp(value, 0, 9)));
}

}  // namespace game::digits
