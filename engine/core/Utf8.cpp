/*
 * Reads byte strings one code point at a time and groups code points into what a reader counts as
 * one character. The readers all rest on decode, which takes at least one byte even from malformed
 * input, so their loops end. characterEnd adds the joining rules; counting and cutting step by it,
 * while cleaning, trimming and escaping step by single code points. Classification comes from
 * sorted range tables, and no state is kept between calls.
 */
#include "engine/core/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace engine::utf8 {

namespace {

// Both ends are included, so a single code point is written with the same value twice.
struct Range {
    char32_t first, last;
};

bool inRanges(char32_t c, const Range* begin, const Range* end) {
    // Tables are sorted and disjoint: the first range ending at or after c is the only candidate.
    const Range* r = std::lower_bound(
        begin, end, c, [](const Range& range, char32_t v) { return range.last < v; });
    // The first test covers values past the last range, the second those in a gap: 0x0370 in
    // kJoining lands on the range from 0x0483 and fails.
    return r != end && r->first <= c;
}

template <std::size_t N>
bool inRanges(char32_t c, const Range (&table)[N]) {
    return inRanges(c, std::begin(table), std::end(table));
}

// What rides on the character before it: combining marks of the common scripts, the joiners,
// variation selectors, skin tones and the tags of subdivision flags.
constexpr Range kJoining[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A},   {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC},   {0x06DF, 0x06E4},   {0x06E7, 0x06E8},   {0x06EA, 0x06ED}, {0x0900, 0x0903},
    {0x093A, 0x093C},   {0x093E, 0x094F},   {0x0951, 0x0957},   {0x0962, 0x0963}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF}, {0x200C, 0x200D},
    {0x20D0, 0x20FF},   {0x302A, 0x302F},   {0x3099, 0x309A},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
    {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

// Characters that leave no ink: spaces of every width, zero-width and format characters, and
// the fillers and blanks that are drawn as nothing.
constexpr Range kBlank[] = {
    {0x0009, 0x000D},   {0x0020, 0x0020},   {0x0085, 0x0085},   {0x00A0, 0x00A0}, {0x00AD, 0x00AD},
    {0x061C, 0x061C},   {0x115F, 0x1160},   {0x1680, 0x1680},   {0x17B4, 0x17B5}, {0x180B, 0x180F},
    {0x2000, 0x200B},   {0x200E, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F}, {0x2800, 0x2800},
    {0x3000, 0x3000},   {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF9, 0xFFFB},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE001F},
};

// A one-line field drops these: line breaks, and the direction embeddings, overrides and
// isolates that would redraw the rest of a line backwards.
constexpr Range kDropped[] = {
    {0x2028, 0x202E},
    {0x2066, 0x2069},
};

// Pictographs that a zero-width joiner glues into one emoji (families, professions).
constexpr Range kPictographs[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2190, 0x21FF}, {0x2300, 0x23FF}, {0x2460, 0x27BF}, {0x2B00, 0x2BFF},
    {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F000, 0x1FAFF},
};

// It is in kJoining too, so it first attaches to the character before it and then, as `previous`
// in characterEnd, lets a pictograph attach after it.
constexpr char32_t kZeroWidthJoiner = 0x200D;

bool isRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

bool isDropped(char32_t c) {
    // Tabs and newlines are controls, so they count as dropped although kDropped does not list
    // them.
    return isControl(c) || inRanges(c, kDropped);
}

bool isBlank(char32_t c) {
    return isControl(c) || inRanges(c, kBlank);
}

// The byte just past the character that starts at `at`.
std::size_t characterEnd(std::string_view text, std::size_t at) {
    const Decoded base = decode(text, at);
    std::size_t end = at + base.length;
    // A malformed sequence stands alone; a mark after it starts a character of its own.
    if (!base.valid) return end;
    char32_t previous = base.codePoint;
    for (int joined = 0; joined < kMaxJoinedPerCharacter && end < text.size(); ++joined) {
        const Decoded next = decode(text, end);
        if (!next.valid) break;
        const char32_t c = next.codePoint;
        // The joined == 0 test pairs regional letters from the front: four in a row make two
        // flags, since the third finds joined at 1 and starts anew. Two pictographs with a joiner
        // between them are one character with joined at 2.
        const bool rides = inRanges(c, kJoining) ||
                           (previous == kZeroWidthJoiner && inRanges(c, kPictographs)) ||
                           (joined == 0 && isRegionalIndicator(previous) && isRegionalIndicator(c));
        if (!rides) break;
        end += next.length;
        previous = c;
    }
    return end;
}

}  // namespace

// One to four bytes carry 7, 11, 16 or 21 bits, with the high bits in the lead byte. U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

Decoded decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    // The ranges of the second byte rule out overlong forms, surrogates and values past U+10FFFF.
    int continuations = 0;
    char32_t c = 0;
    unsigned char low = 0x80, high = 0xBF;
    // Leads start at C2 because C0 and C1 could only spell values below 0x80, which fit in one
    // byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        c = lead & 0x0F;
        // E0 9F BF would spell 0x7FF, which fits in two bytes, so the second byte starts at A0.
        if (lead == 0xE0) low = 0xA0;
        // ED A0 would begin the surrogates at 0xD800.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        // F4 90 would begin at 0x110000, just past the last code point.
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Stray continuation bytes and leads that start no sequence are passed over one at a time.
        return {kReplacement, 1, false};
    }
    std::size_t i = at + 1;
    for (int k = 0; k < continuations; ++k, ++i) {
        if (i >= text.size() || byte(i) < low || byte(i) > high) {
            // The offending byte is not taken, since it may start the next character: E2 82 41
            // gives a malformed sequence of length 2, then a plain 'A'.
            return {kReplacement, i - at, false};
        }
        // Each continuation adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (byte(i) & 0x3F);
        // Only the second byte has a narrowed range; later ones accept any continuation byte.
        low = 0x80;
        high = 0xBF;
    }
    return {c, i - at, true};
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

std::string cleanLine(std::string_view text, int limit) {
    // Past this many clean bytes the text holds more than `limit` characters whatever they are.
    const std::size_t enough =
        limit > 0 ? (static_cast<std::size_t>(limit) + 1) * kMaxCharacterBytes : std::string::npos;
    // For a limit of 10, reading stops at 11 * 44 = 484 clean bytes. The spare character ensures
    // that the tenth is complete before the cut.
    std::string out;
    for (std::size_t i = 0; i < text.size() && out.size() < enough;) {
        const Decoded d = decode(text, i);
        if (!d.valid) {
            append(out, kReplacement);
        } else if (!isDropped(d.codePoint)) {
            out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
    // Counted on the cleaned text because dropping moves the boundaries: an accent parted from its
    // letter by a direction override joins that letter once the override is gone.
    if (limit > 0) out.resize(characterPrefix(out, limit));
    return out;
}

int characterCount(std::string_view text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); i = characterEnd(text, i))
        ++n;
    return n;
}

// A count of zero or less gives 0, and one beyond the end gives the whole length; the cut does not
// split a character.
std::size_t characterPrefix(std::string_view text, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i = characterEnd(text, i);
    return i;
}

std::size_t lastCharacterStart(std::string_view text) {
    std::size_t start = 0;
    // Walked from the front because a regional letter can only be placed as the first or second
    // half of a flag by what comes before it.
    for (std::size_t i = 0; i < text.size(); i = characterEnd(text, i))
        start = i;
    return start;
}

bool hasVisibleCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        // A malformed byte shows as the replacement sign; a mark alone has nothing to sit on.
        if (!d.valid) return true;
        if (!isBlank(d.codePoint) && !inRanges(d.codePoint, kJoining)) return true;
        i += d.length;
    }
    return false;
}

std::string_view trimBlank(std::string_view text) {
    // These start crossed over, so a text that is empty or all blank leaves first >= last and
    // yields an empty view.
    std::size_t first = text.size(), last = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        // Accents and joiners are not in kBlank, so they move `last` past themselves and stay with
        // their letter.
        if (!d.valid || !isBlank(d.codePoint)) {
            first = std::min(first, i);
            last = i + d.length;
        }
        i += d.length;
    }
    return first < last ? text.substr(first, last - first) : std::string_view{};
}

std::string printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    char escape[16];
    std::size_t i = 0;
    // The limit is tested where a code point starts, so the last one is written whole and may run
    // up to three bytes past it.
    while (i < text.size() && i < maxBytes) {
        const Decoded d = decode(text, i);
        const char32_t c = d.codePoint;
        if (!d.valid) {
            // Each byte is spelt out, so the log shows the actual input instead of one replacement
            // sign.
            for (std::size_t k = 0; k < d.length; ++k) {
                std::snprintf(escape, sizeof escape, "\\x%02x",
                              static_cast<unsigned>(static_cast<unsigned char>(text[i + k])));
                out += escape;
            }
        } else if (c == '\\') {
            // Doubling tells a backslash in the text apart from one that starts an escape.
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x80 && isControl(c)) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
            out += escape;
        } else if (isDropped(c)) {
            std::snprintf(escape, sizeof escape, "\\u{%04x}", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.append(text.substr(i, d.length));
        }
        i += d.length;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace engine::utf8
