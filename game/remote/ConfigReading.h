#pragma once
// The reading rules of the configuration documents' attribute values: integers are decimal with
// an optional sign; a number list is the text cut at every separator, each piece a decimal
// number (an empty piece, from two separators in a row or one at either end, is not one).

#include <string_view>
#include <vector>

namespace game::config {

// False (and `out` unchanged) when `text` is not a whole 32-bit decimal integer.
bool parseInteger(std::string_view text, int& out);
// False (and `out` unchanged) when some piece is not a decimal number.
bool parseNumberList(std::string_view text, char separator, std::vector<float>& out);

}  // namespace game::config
