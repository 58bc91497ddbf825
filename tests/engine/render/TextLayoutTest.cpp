// Text layout with the system's fonts: every word of every language has its glyphs, right-to-left
// text keeps numbers and names in place, lines break where the language allows, and text that
// does not fit shrinks, wraps and at last ends with an ellipsis, never leaving its box.

#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/text/Languages.h"
#include "engine/text/PoFile.h"

namespace {

// A file that cannot be read is a non-fatal failure and yields an empty map, so the caller's loop
// still goes on to check the remaining languages.
engine::WordMap wordsOf(std::string_view tag) {
    std::string error;
    auto words = engine::readPoFile(
        std::string(BR_TEST_ASSET_DIR) + "/texts/" + std::string(tag) + ".po", error);
    EXPECT_TRUE(words.has_value()) << error;
    return words.value_or(engine::WordMap{});
}

// Turns missing characters into text that a failed comparison can show: U+0D85 becomes "U+0D85 "
// with a trailing space, and an empty list becomes an empty string. Even eight hex digits fit the
// 16 byte buffer.
std::string codePoints(const std::vector<char32_t>& cs) {
    std::string out;
    for (char32_t c : cs) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

TEST(TextLayout, EveryWordOfEveryLanguageHasAllItsGlyphs) {
    engine::TextLayout layout;
    ASSERT_TRUE(layout.ready());
    for (const engine::Language& language : engine::languages()) {
        SCOPED_TRACE(language.englishName);
        // The language is set before any glyph is looked up, because one layout serves all of them
        // and the choice of fonts depends on it.
        layout.setLanguage(language.tag, language.rightToLeft);
        EXPECT_EQ(codePoints(layout.missingGlyphs(language.nativeName)), "");
        for (const auto& [id, text] : wordsOf(language.tag))
            EXPECT_EQ(codePoints(layout.missingGlyphs(text)), "") << id << ": " << text;
    }
    // The check itself sees a script no font of the chain has (Sinhala).
    EXPECT_EQ(codePoints(layout.missingGlyphs("a\u0D85")), "U+0D85 ");
}

TEST(TextLayout, EachScriptTakesItsOwnFontAndHanTakesTheLanguagesForms) {
    engine::TextLayout layout;
    ASSERT_TRUE(layout.ready());
    const struct {
        const char* tag;
        char32_t c;
        const char* file;
    } cases[] = {
        {"en", U'A', "DejaVuSans"},   {"ru", U'Ж', "DejaVuSans"},   {"ar", U'ب', "NotoSansArabic"},
        {"th", U'ก', "NotoSansThai"}, {"ja", U'語', "NotoSansCJK"}, {"ko", U'한', "NotoSansCJK"},
        {"zh", U'语', "NotoSansCJK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // Arabic is the one right-to-left language among these cases. The check below looks for a
        // part of the file name, so it does not depend on the folder or on the weight and
        // extension that follow.
        layout.setLanguage(c.tag, std::string_view(c.tag) == "ar");
        EXPECT_NE(layout.fontFileFor(c.c).find(c.file), std::string::npos)
            << layout.fontFileFor(c.c);
    }
}

TEST(TextLayout, RightToLeftTextKeepsNumbersAndLatinNamesInReadingOrder) {
    engine::TextLayout layout;
    ASSERT_TRUE(layout.ready());
    layout.setLanguage("ar", true);
    const struct {
        const char* text;
        std::vector<std::string> runs;  // left to right on the screen
    } cases[] = {
        // "Level 12": the number reads left to right, at the left end of the Arabic.
        {"المرحلة 12", {"12", "المرحلة "}},
        // A player's Latin name keeps its own order inside the Arabic sentence.
        {"أهلًا Alice Brown!", {"!", "Alice Brown", "أهلًا "}},
        // A Latin text in the Arabic interface stays left to right.
        {"Bottle Range", {"Bottle Range"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The runs are ordered as seen on the screen, but the characters within a run keep their
        // stored order. In "المرحلة 12" the Arabic word is read first and so stands rightmost,
        // which makes "12" the first run; the space between them stays with the Arabic.
        EXPECT_EQ(layout.visualRuns(c.text), c.runs);
    }
}

// These ranges are the Thai vowel signs and tone marks that combine with the consonant before
// them. A line starting with one would have been cut from its consonant. Vowels that take a place
// of their own, such as U+0E32, are not included.
bool isThaiMark(char32_t c) {
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E);
}

TEST(TextLayout, LinesBreakBetweenThaiWordsAndCjkCharactersAndNothingIsLost) {
    engine::TextLayout layout;
    ASSERT_TRUE(layout.ready());
    const struct {
        const char* tag;
        const char* text;
    } cases[] = {
        {"th", "ไวรัสร้ายหลุดออกมาเราจึงขังพวกมันทุกตัวไว้ในขวดแก้ว"},
        {"ja", "たちの悪いウイルスが逃げ出したので一匹残らずガラスのボトルに閉じ込めた"},
        {"en", "A nasty virus got loose, and we trapped every last one of them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        layout.setLanguage(c.tag, false);
        // The box is too narrow for any of the texts on one line but high enough for all of their
        // lines, so they must wrap without an ellipsis.
        const engine::TextFit fit = layout.fit(c.text, 40, {300, 400});
        ASSERT_GE(fit.lines, 2);
        EXPECT_FALSE(fit.ellipsized);
        std::string joined;
        for (const std::string& line : fit.lineTexts) {
            ASSERT_FALSE(line.empty());
            EXPECT_FALSE(isThaiMark(engine::utf8::decode(line, 0).codePoint))
                << "a line starts inside a Thai syllable: " << line;
            joined += line;
        }
        // A break may swallow the space it falls on, so spaces are removed from both sides before
        // comparing. The Thai and Japanese texts contain none, so their lines must join to exactly
        // the original.
        std::string expected = c.text;
        std::erase(expected, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected);
    }
}

TEST(TextLayout, TextThatDoesNotFitShrinksThenWrapsThenEndsWithAnEllipsis) {
    engine::TextLayout layout;
    ASSERT_TRUE(layout.ready());
    const std::string sentence = "Update from the store for the newest levels and fixes.";
    // All cases ask for size 50, and a range of 30 to 49 means the text must really have shrunk.
    // Wrapping starts at 30, and sizes below that are accepted just where the box is lower than a
    // line. The lines value is a minimum, not an exact count.
    const struct {
        const char* name;
        std::string text;
        glm::ivec2 box;
        int minSize, maxSize, lines;
        bool ellipsized;
    } cases[] = {
        {"fits as it is", "Play", {400, 100}, 50, 50, 1, false},
        {"shrinks on one line", sentence, {900, 70}, 30, 49, 1, false},
        {"wraps at the smallest size", sentence, {420, 200}, 30, 30, 2, false},
        {"ends with an ellipsis", sentence + " " + sentence, {420, 80}, 30, 30, 2, true},
        {"a box lower than a line takes a smaller size", "Play", {400, 20}, 1, 29, 1, false},
        {"one long word breaks between its letters",
         "Scharfschützengewehrmunition",
         {150, 300},
         30,
         30,
         3,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::TextFit fit = layout.fit(c.text, 50, c.box);
        EXPECT_GE(fit.pixelSize, c.minSize);
        EXPECT_LE(fit.pixelSize, c.maxSize);
        EXPECT_LE(fit.size.x, c.box.x);
        EXPECT_LE(fit.size.y, c.box.y);
        EXPECT_GE(fit.lines, c.lines);
        EXPECT_EQ(fit.ellipsized, c.ellipsized);
        if (c.ellipsized) {
            EXPECT_TRUE(fit.lineTexts.back().ends_with("…")) << fit.lineTexts.back();
        }
        // What is drawn is what was measured.
        SDL_Surface* s = layout.render(c.text, 50, c.box, 0.5f);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, fit.size.x);
        EXPECT_EQ(s->h, fit.size.y);
        // The surface returned by render() belongs to the caller, so it is freed in each round of
        // the loop.
        SDL_FreeSurface(s);
    }
}

}  // namespace
