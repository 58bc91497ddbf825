#pragma once
// Per-item records kept as one character per item, item i (0-based) at character i: the
// owned-guns strings ('1' owned) and the star string ('0' to '3'). Stored strings can be shorter
// than the item list or hold stray characters, so readers treat a position past the end, or any
// character they do not expect, as "not owned" / "not rated".

#include <string>
#include <string_view>

namespace game::digits {

// True only for a '1' at `index`.
bool isOwned(std::string_view owned, int index);
// `owned` with a '1' at `index`, padded with '0' when it was too short to have that position.
std::string withOwned(std::string_view owned, int index);

// The rating 1 to 3 at `index`; 0 for '0', a position past the end or any other character.
int starsAt(std::string_view stars, int index);
// `stars` with the digit of `rating` (clamped to 0..3) at `index`, padded with '0' as needed.
std::string withStars(std::string_view stars, int index, int rating);

// The decimal digit at `index` (the video counts); -1 for any other character or a position past
// the end, which every reader takes as "below 1".
int digitAt(std::string_view counts, int index);
// `counts` with the digit `value` (clamped to 0..9) at `index`, padded with '0' as needed.
std::string withDigit(std::string_view counts, int index, int value);

}  // namespace game::digits
