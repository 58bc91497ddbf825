#pragma once
// Lays a label's text out in its box and draws it. Each character takes the first font of a
// chain that has it, the font of its own script first (Arabic, Thai, CJK in the current
// language's forms), found through fontconfig; characters common to all scripts (spaces, digits,
// punctuation) stay with their neighbours' font. Order is bidirectional (ICU's BiDi, so Arabic
// reads right to left with numbers and Latin names in place), lines break where the language
// allows (ICU's line breaker, which knows Thai words and CJK characters), and every run is shaped
// by HarfBuzz through SDL_ttf with its script and direction.
//
// A text that does not fit its box on one line shrinks, down to kMinScale of its size; below
// that it wraps, and when the wrapped lines still do not fit, the last line that fits ends with
// an ellipsis. A box too low for one line at the smallest size takes a smaller size still: text
// never leaves its box.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's name

namespace engine {

struct TextFit {
    int pixelSize = 0;   // the size drawn at
    glm::ivec2 size{0};  // of the drawn text, in pixels; within the box
    int lines = 0;
    bool ellipsized = false;
    std::vector<std::string> lineTexts;  // each line as it is drawn, in reading order
};

class TextLayout {
public:
    static constexpr float kMinScale = 0.6f;  // of the authored size, before wrapping

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // False (and logged) when not even the first font of the chain opens.
    bool ready() const;
    // The language the text is in, as a tag ("ja"): it picks the CJK forms, the line-breaking
    // rules and the direction of a text with no strong direction of its own.
    void setLanguage(std::string_view tag, bool rightToLeft);
    const std::string& language() const { return language_; }

    // How `text` at `pixelSize` fits a box of `box` pixels.
    TextFit fit(std::string_view text, int pixelSize, glm::ivec2 box);
    // The text drawn as `fit` lays it out, white on transparent, each line placed at `alignX`
    // of the drawn width (0 left, 0.5 centred, 1 right). Null for text with nothing to draw.
    // The caller frees the surface.
    SDL_Surface* render(std::string_view text, int pixelSize, glm::ivec2 box, float alignX,
                        TextFit* fit = nullptr);
    // The runs of `text` laid on one line, left to right as they are drawn, each in reading
    // order: "Level 12" in an Arabic sentence stays one run, placed where Arabic readers look.
    std::vector<std::string> visualRuns(std::string_view text);
    // The characters of `text` no font of the chain has, which would show as the font's
    // missing-glyph box. Characters that draw nothing (joiners, direction marks) are not counted.
    std::vector<char32_t> missingGlyphs(std::string_view text);
    // The file of the font that draws `c` in the current language; empty when none does.
    std::string fontFileFor(char32_t c);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string language_ = "en";
};

}  // namespace engine
