// Text from the keyboard, a paste or the store is made clean before a field keeps it, and
// characters are counted as a player sees them.

#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace utf8 = engine::utf8;

const std::string kFffd = "\xEF\xBF\xBD";  // U+FFFD, the replacement sign

std::string times(int n, const std::string& s) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A cut-off start of a valid sequence, E2 82, becomes one replacement sign, while bytes that
// cannot belong together get one each: A0 may not follow ED, so ED A0 80 gives three. Controls and
// direction marks vanish without a sign, but the printable rest of an escape code, [31m, stays.
TEST(Utf8, CleanLineReplacesMalformedBytesAndDropsControls) {
    const struct {
        const char* what;
        // Some literals are split in two because a hex escape takes in every hex digit that
        // follows: \xBF directly before Ada would read the A as part of the escape. The NUL case
        // passes its length, 4, since a plain literal would end at the NUL.
        std::string raw;
        std::string clean;
    } cases[] = {
        {"plain text", "Ada Lovelace", "Ada Lovelace"},
        {"well-formed multi-byte", "Zo\xC3\xAB \xE6\x97\xA5 \xF0\x9F\x98\x80",
         "Zo\xC3\xAB \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"stray continuation bytes",
         "\x80\xBF"
         "Ada",
         kFffd + kFffd + "Ada"},
        {"a sequence cut short", "ab\xE2\x82", "ab" + kFffd},
        {"a sequence cut by another lead",
         "\xE2\x82"
         "A",
         kFffd + "A"},
        {"overlong slash", "\xC0\xAF", kFffd + kFffd},
        {"overlong three-byte", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
        {"a surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"past U+10FFFF", "\xF4\x90\x80\x80", times(4, kFffd)},
        {"bytes that never start anything", "\xFE\xFF", kFffd + kFffd},
        {"terminal escapes and bells", "A\x1B[31mB\x07", "A[31mB"},
        {"line breaks and tabs", "one\r\ntwo\tthree", "onetwothree"},
        {"NUL and DEL", std::string("a\0b\x7F", 4), "ab"},
        {"C1 controls (NEL, CSI)",
         "a\xC2\x85"
         "b\xC2\x9B"
         "c",
         "abc"},
        {"line and paragraph separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "ab"},
        {"direction overrides and isolates",
         "\xE2\x80\xAE"
         "abc\xE2\x81\xA6",
         "abc"},
        {"non-breaking space kept",
         "Ada\xC2\xA0"
         "B",
         "Ada\xC2\xA0"
         "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::cleanLine(c.raw), c.clean);
    }
}

TEST(Utf8, CleanLineCutsToCharactersAsTheyLook) {
    const std::string acute = "\xCC\x81";                           // U+0301, rides on the letter
    const std::string woman = "\xF0\x9F\x91\xA9";                   // U+1F469
    const std::string zwj = "\xE2\x80\x8D";                         // U+200D
    const std::string medium = "\xF0\x9F\x8F\xBD";                  // U+1F3FD skin tone
    const std::string france = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";  // two regional letters
    const std::string family = woman + zwj + woman + zwj + "\xF0\x9F\x91\xA7";
    // limit counts characters, not bytes or code points. france + france is four regional letters
    // that pair up from the left, so a limit of 1 keeps the first 8 bytes. Controls go before the
    // count: a, ESC, b, c, d with a limit of 3 gives abc.
    const struct {
        const char* what;
        int limit;
        std::string raw;
        std::string kept;
    } cases[] = {
        {"accents ride on their letter", 2, "e" + acute + "e" + acute + "x",
         "e" + acute + "e" + acute},
        {"a skin tone rides on its emoji", 1, woman + medium + "x", woman + medium},
        {"a joined family is one", 1, family + "x", family},
        {"a flag is one", 1, france + france, france},
        {"a heart with its emoji selector", 1,
         "\xE2\x9D\xA4\xEF\xB8\x8F"
         "x",
         "\xE2\x9D\xA4\xEF\xB8\x8F"},
        {"a replacement sign is one", 3, "\x80\x80\x80\x80", times(3, kFffd)},
        {"a dropped control does not count", 3,
         "a\x1B"
         "bcd",
         "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::cleanLine(c.raw, c.limit), c.kept);
    }
}

// A name field's limit must bound what it stores, whatever is pasted into it.
TEST(Utf8, CleanLineBoundsTheBytesKeptForAnyInput) {
    const std::string acute = "\xCC\x81";
    // Each input is about a megabyte, yet accents and joiners ride on the letter before them and
    // add nothing to the character count. A limit on characters alone would let them all through,
    // so bytes per character are bounded too.
    const struct {
        const char* what;
        std::string raw;
    } cases[] = {
        {"a megabyte of stray continuation bytes", "Ada" + std::string(1 << 20, '\x80')},
        {"a megabyte of accents on one letter", "a" + times(1 << 19, acute)},
        {"a megabyte of joiners", "a" + times(350000, "\xE2\x80\x8D")},
        {"a megabyte of controls", std::string(1 << 20, '\x1B') + "Ada"},
    };
    constexpr int kLimit = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept = utf8::cleanLine(c.raw, kLimit);
        EXPECT_LE(utf8::characterCount(kept), kLimit);
        EXPECT_LE(kept.size(), kLimit * utf8::kMaxCharacterBytes);
        // A second pass must change nothing. Half a sequence left behind by the cut would come
        // back as a replacement sign and fail here.
        EXPECT_EQ(utf8::cleanLine(kept), kept);  // already clean
    }
    // The three letters come after a megabyte of dropped bytes, so the limit has to apply to what
    // is kept and not to the raw input.
    EXPECT_EQ(utf8::cleanLine(std::string(1 << 20, '\x1B') + "Ada", kLimit), "Ada");
}

// The result is the byte offset where the last character begins, so cutting there removes one
// whole character; empty text gives 0. Flags depend on the whole run of regional letters: with
// three of them, 4 bytes each, the first two form a flag and the lone one starts at 8. Pairing
// from the end would give 4.
TEST(Utf8, LastCharacterStartTakesAWholeCharacterOff) {
    const struct {
        std::string text;
        std::size_t start;
    } cases[] = {
        {"", 0},
        {"a", 0},
        {"ab", 1},
        {"ae\xCC\x81", 1},                                        // e and its accent
        {"a\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBD", 1},                 // emoji and its skin tone
        {"ab\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", 2},                // a flag
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xAB", 8},  // a flag, then a lone letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::lastCharacterStart(c.text), c.start) << c.text;
    }
}

// Blank is wider than ASCII white space here: characters without width or glyph and accents
// without a letter do not count. One visible character is enough, and a replacement sign counts,
// so malformed bytes turned into such signs are not blank.
TEST(Utf8, AVisibleCharacterIsOneThatLeavesInk) {
    const struct {
        const char* what;
        std::string text;
        bool visible;
    } cases[] = {
        {"empty", "", false},
        {"ascii blanks", " \t ", false},
        {"non-breaking spaces", "\xC2\xA0\xC2\xA0", false},
        {"narrow non-breaking space", "\xE2\x80\xAF", false},
        {"zero-width space and word joiner", "\xE2\x80\x8B\xE2\x81\xA0", false},
        {"zero-width joiners", "\xE2\x80\x8D\xE2\x80\x8D", false},
        {"byte order mark", "\xEF\xBB\xBF", false},
        {"ideographic space", "\xE3\x80\x80", false},
        {"em space and figure space", "\xE2\x80\x83\xE2\x80\x87", false},
        {"hangul filler", "\xE3\x85\xA4", false},
        {"braille blank", "\xE2\xA0\x80", false},
        {"soft hyphen", "\xC2\xAD", false},
        {"accents with nothing to sit on", "\xCC\x81\xCC\x81", false},
        {"a letter", "a", true},
        {"a letter among blanks", " \xC2\xA0x\xE2\x80\x8B", true},
        {"a replacement sign", kFffd, true},
        {"an ideograph", "\xE6\x97\xA5", true},
        {"an emoji", "\xF0\x9F\x98\x80", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::hasVisibleCharacter(c.text), c.visible);
    }
}

// Trimming goes by whole characters. An accent leaves no ink on its own, so trimming code point by
// code point from the end would strip it from its letter. Text that is blank throughout becomes
// empty.
TEST(Utf8, TrimBlankTakesOffInvisibleEndsOnly) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"  Ada ", "Ada"},
        {"\xC2\xA0\xE2\x80\x8B"
         "Ada\xE2\x80\x8B\xE3\x80\x80",
         "Ada"},
        {"Zo\xC3\xAB \xC3\x85ng", "Zo\xC3\xAB \xC3\x85ng"},  // blanks inside stay
        {"e\xCC\x81 ", "e\xCC\x81"},                         // the last letter keeps its accent
        {"\xE2\x9D\xA4\xEF\xB8\x8F\xC2\xA0",
         "\xE2\x9D\xA4\xEF\xB8\x8F"},  // and an emoji its selector
        {"\xC2\xA0\xC2\xA0", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::trimBlank(c.text), c.trimmed) << c.text;
    }
}

TEST(Utf8, PrintableSpellsWhatCouldForgeOrGarbleALogLine) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain", "https://example.com/?q=1", "https://example.com/?q=1"},
        {"accented letters stay", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"a forged second line", "a\nshell:: open b\r", "a\\nshell:: open b\\r"},
        {"terminal escape and bell", "\x1B[2J\x07", "\\x1b[2J\\x07"},
        {"a tab and DEL", "a\tb\x7F", "a\\tb\\x7f"},
        {"C1 control",
         "a\xC2\x9B"
         "b",
         "a\\u{009b}b"},
        {"a direction override",
         "a\xE2\x80\xAE"
         "b",
         "a\\u{202e}b"},
        {"malformed bytes", "a\xFF\xE2\x82", "a\\xff\\xe2\\x82"},
        {"a backslash is doubled", "a\\x1b", "a\\\\x1b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8::printable(c.text), c.shown);
    }
    // The second argument caps how much is shown; the suffix gives the size of the full text, not
    // of the part kept.
    EXPECT_EQ(utf8::printable(std::string(5000, 'a'), 4), "aaaa... (5000 bytes)");
}

}  // namespace
