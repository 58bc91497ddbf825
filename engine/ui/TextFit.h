#pragma once
// Cutting a line of text to a width: what a label that may not spill shows.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The ellipsis a cut line ends in (U+2026).
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// `text` when `widthOf(text)` is at most `width`; otherwise its longest start, cut between
// characters as a player counts them (never inside one) and without blanks at either end, that
// with kEllipsis after it is at most `width` wide, or the ellipsis alone when not even one
// character fits. `widthOf` measures a line in the same units as `width`; it is called about
// log2(characters) times.
std::string fitWithEllipsis(std::string_view text, float width,
                            const std::function<float(std::string_view)>& widthOf);

}  // namespace engine
