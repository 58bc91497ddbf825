#pragma once
// UTF-8 text as a player types and sees it. Typed and pasted text is not trusted to be valid
// UTF-8: whatever is malformed becomes U+FFFD, and characters a one-line field has no use for
// (controls, line breaks, direction overrides) are dropped. Characters are counted as they look:
// a letter with its accents, an emoji with its skin tone or its joined family, a flag from two
// regional letters each count once.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// At most this many marks, joiners and modifiers ride on one character; a longer run starts
// new characters, so a stack of accents cannot make a short name take unbounded bytes.
inline constexpr int kMaxJoinedPerCharacter = 10;
// Bytes of the longest character: its base and every code point riding on it, four bytes each.
inline constexpr std::size_t kMaxCharacterBytes = std::size_t{4} * (1 + kMaxJoinedPerCharacter);

struct Decoded {
    char32_t codePoint;  // kReplacement when not valid
    std::size_t length;  // bytes taken, at least 1
    bool valid;
};

// The code point starting at byte `at` (< text.size()). A malformed sequence takes the bytes
// that began it correctly (at least one), so decoding always moves on.
Decoded decode(std::string_view text, std::size_t at);

// Appends the UTF-8 bytes of `c` (a code point up to U+10FFFF) to `out`.
void append(std::string& out, char32_t c);

// C0 controls, DEL and the C1 controls.
bool isControl(char32_t c);

// `text` made fit for a one-line field: malformed sequences replaced by U+FFFD, controls, line
// and paragraph separators and direction overrides dropped, then cut to its first `limit`
// characters (0: no limit). Only as much of `text` is read as the limit can need.
std::string cleanLine(std::string_view text, int limit = 0);

// Characters of `text` as a player counts them.
int characterCount(std::string_view text);
// Byte length of the first `count` characters of `text`.
std::size_t characterPrefix(std::string_view text, int count);
// Byte offset where the last character of `text` begins (0 for an empty text).
std::size_t lastCharacterStart(std::string_view text);

// True when some character leaves ink: a text of spaces of any width, zero-width and other
// invisible characters, or marks with nothing to sit on has none.
bool hasVisibleCharacter(std::string_view text);
// `text` without the spaces and invisible characters at either end. The marks of a last
// character stay with it.
std::string_view trimBlank(std::string_view text);

// `text` safe to write on one log line: controls, direction overrides and malformed bytes are
// spelt as escapes (\n, \x1b, \u{202e}) and a backslash is doubled; cut after `maxBytes` bytes of
// the original with a note of its full length.
std::string printable(std::string_view text, std::size_t maxBytes = 200);

}  // namespace engine::utf8
