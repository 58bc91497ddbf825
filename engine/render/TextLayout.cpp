#include "engine/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Utf8.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// The chain: the interface's own font first, then the Noto faces for what it lacks. The CJK
// faces are one file; which of them comes first follows the language, as a Japanese, Chinese or
// Korean reader expects their own forms of the shared characters.
enum FaceId : int { kDejaVu, kNoto, kArabic, kThai, kCjkJp, kCjkSc, kCjkKr, kFaceCount };
constexpr std::array<const char*, kFaceCount> kFamilies{
    "DejaVu Sans",      "Noto Sans",        "Noto Sans Arabic", "Noto Sans Thai",
    "Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK KR",
};
constexpr int kProbeSize = 16;  // pixels; coverage does not depend on the size
constexpr char16_t kEllipsis = u'\u2026';

struct Found {
    std::string file;
    int index = 0;
};

// The file fontconfig holds for exactly `family` (no substitute: a missing Noto face must not
// come back as some other font that lacks the script).
Found findFace(FcConfig* config, const char* family) {
    Found found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        FcChar8* got = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch && got != nullptr &&
            std::string_view(reinterpret_cast<const char*>(got)) == family &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
            found.file = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                found.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

bool isCjk(UScriptCode s) {
    return s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA ||
           s == USCRIPT_HANGUL || s == USCRIPT_BOPOMOFO;
}

bool isNeutral(UScriptCode s) {
    return s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_INVALID_CODE;
}

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// One piece of a line in one font, one script and one direction.
struct Run {
    int face = kDejaVu;
    UScriptCode script = USCRIPT_LATIN;
    bool rtl = false;
    std::string text;
    int width = 0;
};

struct Line {
    std::vector<Run> runs;  // in visual order, left to right
    int width = 0;
};

struct Laid {
    std::vector<Line> lines;
    TextFit fit;
    int ascent = 0;
    int lineHeight = 0;
};

// `s` without the spaces and line ends at its end.
icu::UnicodeString trimmedEnd(const icu::UnicodeString& s) {
    int32_t end = s.length();
    while (end > 0) {
        const UChar32 c = s.char32At(end - 1);
        if (!(u_isWhitespace(c) || c == 0x00A0)) break;
        end = s.moveIndex32(end, -1);
    }
    return icu::UnicodeString(s, 0, end);
}

}  // namespace

struct TextLayout::Impl {
    struct Face {
        Found found;
        TTF_Font* font = nullptr;  // opened at first use
        bool failed = false;
        int size = 0;  // the size the font is set to
    };
    std::array<Face, kFaceCount> faces;
    std::array<int, kFaceCount> order{};  // the chain in the current language
    bool ttfStarted = false;
    bool ready = false;
    UBiDiLevel baseLevel = UBIDI_DEFAULT_LTR;
    struct Breakers {
        std::unique_ptr<icu::BreakIterator> lines;
        std::unique_ptr<icu::BreakIterator> characters;
    };
    // Made once per language: a line breaker loads its language's dictionaries.
    std::unordered_map<std::string, Breakers> breakers;
    icu::BreakIterator* lines = nullptr;
    icu::BreakIterator* characters = nullptr;
    UBiDi* bidi = nullptr;
    std::unordered_map<std::uint64_t, bool> provides;  // (face << 32 | code point)
    // Font files read whole, once for the process and shared by every layout (the interface's,
    // an advert's): glyphs load from memory rather than by a seek and a read each. The CJK
    // faces share one file. The game draws from one thread.
    static const std::vector<char>* fileOf(const std::string& path) {
        static std::unordered_map<std::string, std::vector<char>> files;
        if (auto it = files.find(path); it != files.end()) return &it->second;
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (bytes.empty()) return nullptr;
        return &files.emplace(path, std::move(bytes)).first->second;
    }

    TTF_Font* font(int face, int size) {
        Face& f = faces[static_cast<std::size_t>(face)];
        if (f.failed || f.found.file.empty()) return nullptr;
        if (f.font == nullptr) {
            const std::vector<char>* bytes = fileOf(f.found.file);
            SDL_RWops* rw = bytes != nullptr
                                ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))
                                : nullptr;
            f.font = rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, size, f.found.index) : nullptr;
            if (f.font == nullptr) {
                f.failed = true;
                log::error("cannot open font '" + f.found.file + "': " + TTF_GetError());
                return nullptr;
            }
            f.size = size;
        } else if (f.size != size) {
            TTF_SetFontSize(f.font, size);
            f.size = size;
        }
        return f.font;
    }

    bool has(int face, char32_t c) {
        const std::uint64_t key = (static_cast<std::uint64_t>(face) << 32) | c;
        if (auto it = provides.find(key); it != provides.end()) return it->second;
        Face& f = faces[static_cast<std::size_t>(face)];
        TTF_Font* ttf = f.font != nullptr ? f.font : font(face, kProbeSize);
        const bool yes = ttf != nullptr && TTF_GlyphIsProvided32(ttf, c) != 0;
        provides.emplace(key, yes);
        return yes;
    }

    // The face for `c`: its script's own face first, then the chain; -1 when none has it.
    int faceFor(char32_t c, UScriptCode script) {
        if (script == USCRIPT_ARABIC && has(kArabic, c)) return kArabic;
        if (script == USCRIPT_THAI && has(kThai, c)) return kThai;
        if (isCjk(script)) {
            for (int face : order)
                if (face >= kCjkJp && has(face, c)) return face;
        }
        for (int face : order)
            if (has(face, c)) return face;
        return -1;
    }

    // Splits `line` (one line of text) into runs in visual order.
    std::vector<Run> itemise(const icu::UnicodeString& line, UBiDiLevel level) {
        std::vector<Run> runs;
        UErrorCode status = U_ZERO_ERROR;
        ubidi_setPara(bidi, line.getBuffer(), line.length(), level, nullptr, &status);
        if (U_FAILURE(status)) return runs;
        const int32_t count = ubidi_countRuns(bidi, &status);
        if (U_FAILURE(status)) return runs;
        for (int32_t r = 0; r < count; ++r) {
            int32_t start = 0;
            int32_t length = 0;
            const bool rtl = ubidi_getVisualRun(bidi, r, &start, &length) == UBIDI_RTL;
            // Pieces in logical order; an RTL run shows them right to left.
            std::vector<Run> pieces;
            icu::UnicodeString piece;
            int face = -1;
            UScriptCode script = USCRIPT_COMMON;
            auto flush = [&] {
                if (piece.isEmpty()) return;
                Run run;
                run.face = face < 0 ? order[0] : face;
                run.script = isNeutral(script) ? USCRIPT_LATIN : script;
                run.rtl = rtl;
                run.text = toUtf8(piece);
                pieces.push_back(std::move(run));
                piece.remove();
            };
            for (int32_t i = start; i < start + length;) {
                const UChar32 c = line.char32At(i);
                const int32_t next = line.moveIndex32(i, 1);
                UErrorCode e = U_ZERO_ERROR;
                const UScriptCode s = uscript_getScript(c, &e);
                int want = face;
                const bool neutral =
                    isNeutral(s) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
                if (!neutral || face < 0 || !has(face, static_cast<char32_t>(c))) {
                    const int f = faceFor(static_cast<char32_t>(c), s);
                    if (f >= 0 || face < 0) want = f < 0 ? order[0] : f;
                }
                const bool scriptChanges = !neutral && !isNeutral(script) && s != script;
                if (!piece.isEmpty() && (want != face || scriptChanges)) flush();
                face = want;
                if (!neutral) script = s;
                piece.append(line, i, next - i);
                i = next;
            }
            flush();
            if (rtl) std::reverse(pieces.begin(), pieces.end());
            for (Run& p : pieces)
                runs.push_back(std::move(p));
        }
        return runs;
    }

    int measure(Run& run, int size) {
        TTF_Font* f = font(run.face, size);
        int w = 0;
        int h = 0;
        if (f != nullptr) {
            TTF_SetFontDirection(f, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(f, uscript_getShortName(run.script));
            if (TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) w = 0;
        }
        run.width = w;
        return w;
    }

    Line layLine(const icu::UnicodeString& text, UBiDiLevel level, int size) {
        Line line;
        line.runs = itemise(text, level);
        for (Run& r : line.runs)
            line.width += measure(r, size);
        return line;
    }

    // Ascent and descent of the faces a text uses, at `size`.
    // Ascent and descent of what the lines draw, at `size`: the ink of their glyphs with room
    // for the marks shaping stacks on them, never more than their fonts' own lines. A font's line
    // can be far taller than its letters (Noto Sans Arabic's is nearly twice DejaVu Sans'), and
    // sized by it Arabic would shrink well below its neighbours.
    std::pair<int, int> metrics(const std::vector<Line>& ls, int size) {
        int ascent = 0;
        int descent = 0;
        int fontAscent = 0;
        int fontDescent = 0;
        const auto take = [&](int face, char32_t c) {
            TTF_Font* f = font(face, size);
            if (f == nullptr) return;
            fontAscent = std::max(fontAscent, TTF_FontAscent(f));
            fontDescent = std::max(fontDescent, -TTF_FontDescent(f));
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return;
            ascent = std::max(ascent, maxy);
            descent = std::max(descent, -miny);
        };
        take(order[0], U'H');  // an empty or blank line is as high as a capital
        for (const Line& l : ls) {
            for (const Run& r : l.runs) {
                for (std::size_t at = 0; at < r.text.size();) {
                    const utf8::Decoded d = utf8::decode(r.text, at);
                    take(r.face, d.codePoint);
                    at += d.length;
                }
            }
        }
        const int top = size * 3 / 10;  // stacked marks above, as Thai and Vietnamese stack them
        const int bottom = size / 8;
        return {std::min(fontAscent, ascent + top), std::min(fontDescent, descent + bottom)};
    }

    int lineHeightAt(const std::vector<Line>& ls, int size, int* ascent) {
        const auto [a, d] = metrics(ls, size);
        if (ascent != nullptr) *ascent = a;
        return a + d;
    }

    Laid layOut(std::string_view utf8, int pixelSize, glm::ivec2 box);

    // Break positions of `text` (UTF-16 offsets after which a line may end), with whether each
    // is a forced one.
    std::vector<std::pair<int32_t, bool>> breaks(const icu::UnicodeString& text) {
        std::vector<std::pair<int32_t, bool>> out;
        lines->setText(text);
        for (int32_t at = lines->next(); at != icu::BreakIterator::DONE; at = lines->next())
            out.emplace_back(at, lines->getRuleStatus() >= UBRK_LINE_HARD);
        return out;
    }
};

TextLayout::TextLayout() : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        log::error(std::string("text cannot be drawn, SDL_ttf fails to start: ") + TTF_GetError());
        return;
    }
    impl_->ttfStarted = true;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        for (int i = 0; i < kFaceCount; ++i)
            impl_->faces[static_cast<std::size_t>(i)].found =
                findFace(config, kFamilies[static_cast<std::size_t>(i)]);
        FcConfigDestroy(config);
    }
    for (int i = 0; i < kFaceCount; ++i)
        if (impl_->faces[static_cast<std::size_t>(i)].found.file.empty())
            log::warn(std::string("no font for ") + kFamilies[static_cast<std::size_t>(i)] +
                      ": its script draws with the fonts after it");
    impl_->bidi = ubidi_open();
    setLanguage("en", false);
    impl_->ready = impl_->font(kDejaVu, kProbeSize) != nullptr;
    if (!impl_->ready) log::error("text cannot be drawn: no font found for DejaVu Sans");
}

TextLayout::~TextLayout() {
    for (Impl::Face& f : impl_->faces)
        if (f.font != nullptr) TTF_CloseFont(f.font);
    if (impl_->bidi != nullptr) ubidi_close(impl_->bidi);
    if (impl_->ttfStarted) TTF_Quit();
}

bool TextLayout::ready() const {
    return impl_->ready;
}

void TextLayout::setLanguage(std::string_view tag, bool rightToLeft) {
    language_ = std::string(tag);
    impl_->baseLevel = rightToLeft ? UBIDI_DEFAULT_RTL : UBIDI_DEFAULT_LTR;
    const int firstCjk = tag == "zh" ? kCjkSc : tag == "ko" ? kCjkKr : kCjkJp;
    int n = 0;
    for (int face : {int{kDejaVu}, int{kNoto}, int{kArabic}, int{kThai}, firstCjk})
        impl_->order[static_cast<std::size_t>(n++)] = face;
    for (int face : {int{kCjkJp}, int{kCjkSc}, int{kCjkKr}})
        if (face != firstCjk) impl_->order[static_cast<std::size_t>(n++)] = face;
    Impl::Breakers& b = impl_->breakers[language_];
    if (!b.lines || !b.characters) {
        const icu::Locale locale(language_.c_str());
        UErrorCode status = U_ZERO_ERROR;
        b.lines.reset(icu::BreakIterator::createLineInstance(locale, status));
        status = U_ZERO_ERROR;
        b.characters.reset(icu::BreakIterator::createCharacterInstance(locale, status));
    }
    impl_->lines = b.lines.get();
    impl_->characters = b.characters.get();
    if (!impl_->lines || !impl_->characters) log::error("no line breaking rules for " + language_);
}

TextFit TextLayout::fit(std::string_view text, int pixelSize, glm::ivec2 box) {
    if (!ready() || text.empty()) return {};
    return impl_->layOut(text, pixelSize, box).fit;
}

Laid TextLayout::Impl::layOut(std::string_view utf8, int pixelSize, glm::ivec2 box) {
    Impl& im = *this;
    Laid laid;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    const int boxW = std::max(1, box.x);
    const int boxH = std::max(1, box.y);
    const int authored = std::max(1, pixelSize);
    const int smallest = std::max(
        1, static_cast<int>(std::floor(static_cast<float>(authored) * TextLayout::kMinScale)));
    // The paragraph's direction: its first strong character's, else the language's.
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setPara(im.bidi, text.getBuffer(), text.length(), im.baseLevel, nullptr, &status);
    const UBiDiLevel level = U_SUCCESS(status) ? ubidi_getParaLevel(im.bidi) : UBiDiLevel{0};
    const bool forcedBreak = text.indexOf(u'\n') >= 0;

    // One line, shrinking as far as the smallest size.
    if (!forcedBreak) {
        int size = authored;
        for (int tries = 0; tries < 8; ++tries) {
            Line line = im.layLine(text, level, size);
            std::vector<Line> one{line};
            int ascent = 0;
            const int h = im.lineHeightAt(one, size, &ascent);
            if (line.width <= boxW && h <= boxH) {
                laid.lines = std::move(one);
                laid.fit = {size, {line.width, h}, 1, false, {std::string(utf8)}};
                laid.ascent = ascent;
                laid.lineHeight = h;
                return laid;
            }
            if (size <= smallest) break;
            // Width and height grow with the size; guess the size that fits, then step down.
            const float byWidth =
                static_cast<float>(boxW) / static_cast<float>(std::max(1, line.width));
            const float byHeight = static_cast<float>(boxH) / static_cast<float>(std::max(1, h));
            const int guess = static_cast<int>(
                std::floor(static_cast<float>(size) * std::min(byWidth, byHeight)));
            size = std::max(smallest, std::min(size - 1, guess));
        }
    }

    // Wrapped at the smallest size, or smaller while one line is taller than the box.
    int size = smallest;
    {
        int ascent = 0;
        std::vector<Line> probe{im.layLine(text, level, size)};
        int h = im.lineHeightAt(probe, size, &ascent);
        while (h > boxH && size > 1) {
            size = std::max(1, size * boxH / std::max(1, h));
            h = im.lineHeightAt(probe, size, &ascent);
            if (h > boxH && size > 1) --size;
            h = im.lineHeightAt(probe, size, &ascent);
        }
        laid.ascent = ascent;
        laid.lineHeight = h;
    }
    const int maxLines = std::max(1, boxH / std::max(1, laid.lineHeight));

    // Greedy: each line takes as many pieces between break positions as fit.
    std::vector<icu::UnicodeString> texts;
    const auto br = im.breaks(text);
    int32_t lineStart = 0;
    int32_t lastFit = -1;
    for (std::size_t i = 0; i < br.size(); ++i) {
        const auto [at, hard] = br[i];
        icu::UnicodeString candidate =
            trimmedEnd(icu::UnicodeString(text, lineStart, at - lineStart));
        const bool fits = im.layLine(candidate, level, size).width <= boxW;
        if (!fits && lastFit > lineStart) {
            texts.push_back(trimmedEnd(icu::UnicodeString(text, lineStart, lastFit - lineStart)));
            lineStart = lastFit;
            --i;  // the same piece starts the next line
            lastFit = -1;
            continue;
        }
        if (!fits) {
            // One piece wider than the box: broken between characters.
            im.characters->setText(candidate);
            int32_t cut = 0;
            for (int32_t c = im.characters->next(); c != icu::BreakIterator::DONE;
                 c = im.characters->next()) {
                if (im.layLine(icu::UnicodeString(candidate, 0, c), level, size).width > boxW)
                    break;
                cut = c;
            }
            if (cut <= 0) cut = candidate.length() > 0 ? candidate.moveIndex32(0, 1) : 1;
            texts.push_back(icu::UnicodeString(candidate, 0, cut));
            lineStart += cut;
            --i;
            lastFit = -1;
            if (lineStart >= text.length()) break;
            continue;
        }
        lastFit = at;
        if (hard) {
            texts.push_back(trimmedEnd(icu::UnicodeString(text, lineStart, at - lineStart)));
            lineStart = at;
            lastFit = -1;
        }
    }
    if (lineStart < text.length())
        texts.push_back(trimmedEnd(icu::UnicodeString(text, lineStart, text.length() - lineStart)));

    bool ellipsized = false;
    if (static_cast<int>(texts.size()) > maxLines) {
        texts.resize(static_cast<std::size_t>(maxLines));
        ellipsized = true;
    }
    if (ellipsized) {
        // The last line gives up characters from its end until the ellipsis fits after it.
        icu::UnicodeString& last = texts.back();
        im.characters->setText(last);
        std::vector<int32_t> cuts;
        for (int32_t c = im.characters->first(); c != icu::BreakIterator::DONE;
             c = im.characters->next())
            cuts.push_back(c);
        icu::UnicodeString chosen(kEllipsis);
        for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
            icu::UnicodeString attempt = trimmedEnd(icu::UnicodeString(last, 0, *it));
            attempt.append(kEllipsis);
            if (im.layLine(attempt, level, size).width <= boxW) {
                chosen = attempt;
                break;
            }
        }
        last = chosen;
    }
    int width = 0;
    for (const icu::UnicodeString& t : texts) {
        laid.lines.push_back(im.layLine(t, level, size));
        width = std::max(width, laid.lines.back().width);
    }
    // The ascent and height of the faces the lines use.
    laid.lineHeight = im.lineHeightAt(laid.lines, size, &laid.ascent);
    laid.fit = {size,
                {std::min(width, boxW),
                 std::min(laid.lineHeight * static_cast<int>(laid.lines.size()), boxH)},
                static_cast<int>(laid.lines.size()),
                ellipsized,
                {}};
    for (const icu::UnicodeString& t : texts)
        laid.fit.lineTexts.push_back(toUtf8(t));
    return laid;
}

SDL_Surface* TextLayout::render(std::string_view text, int pixelSize, glm::ivec2 box, float alignX,
                                TextFit* fit) {
    if (!ready() || text.empty()) return nullptr;
    Impl& im = *impl_;
    Laid laid = im.layOut(text, pixelSize, box);
    if (fit != nullptr) *fit = laid.fit;
    if (laid.fit.size.x <= 0 || laid.fit.size.y <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, laid.fit.size.x, laid.fit.size.y, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_FillRect(out, nullptr, 0x00FFFFFFu);
    const int size = laid.fit.pixelSize;
    for (std::size_t li = 0; li < laid.lines.size(); ++li) {
        Line& line = laid.lines[li];
        int x = static_cast<int>(std::lround(static_cast<float>(out->w - line.width) * alignX));
        const int top = static_cast<int>(li) * laid.lineHeight;
        for (Run& run : line.runs) {
            TTF_Font* f = im.font(run.face, size);
            if (f == nullptr || run.text.empty()) continue;
            TTF_SetFontDirection(f, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(f, uscript_getShortName(run.script));
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s == nullptr) {
                x += run.width;
                continue;
            }
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb == nullptr) continue;
            // White glyphs over white: only coverage adds, as the highest of the two.
            const int y0 = top + laid.ascent - TTF_FontAscent(f);
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                const int dy = y0 + y;
                if (dy < 0 || dy >= out->h) continue;
                const auto* src = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(argb->pixels) +
                    static_cast<std::ptrdiff_t>(y) * argb->pitch);
                auto* dst =
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     static_cast<std::ptrdiff_t>(dy) * out->pitch);
                for (int px = 0; px < argb->w; ++px) {
                    const int dx = x + px;
                    if (dx < 0 || dx >= out->w) continue;
                    const std::uint32_t a = std::max(src[px] >> 24, dst[dx] >> 24);
                    dst[dx] = (a << 24) | 0x00FFFFFFu;
                }
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
            x += run.width;
        }
    }
    return out;
}

std::vector<std::string> TextLayout::visualRuns(std::string_view text) {
    std::vector<std::string> out;
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The runs of one direction and font, merged: the font split does not change the order.
    bool lastRtl = false;
    for (const Run& r : impl_->itemise(s, impl_->baseLevel)) {
        if (!out.empty() && r.rtl == lastRtl) {
            // Pieces of one right-to-left run arrive right to left.
            out.back() = r.rtl ? r.text + out.back() : out.back() + r.text;
        } else {
            out.push_back(r.text);
        }
        lastRtl = r.rtl;
    }
    return out;
}

std::vector<char32_t> TextLayout::missingGlyphs(std::string_view text) {
    std::vector<char32_t> missing;
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
        const UChar32 c = s.char32At(i);
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || u_iscntrl(c)) continue;
        UErrorCode e = U_ZERO_ERROR;
        if (impl_->faceFor(static_cast<char32_t>(c), uscript_getScript(c, &e)) < 0)
            missing.push_back(static_cast<char32_t>(c));
    }
    return missing;
}

std::string TextLayout::fontFileFor(char32_t c) {
    UErrorCode e = U_ZERO_ERROR;
    const int face = impl_->faceFor(c, uscript_getScript(static_cast<UChar32>(c), &e));
    return face < 0 ? std::string() : impl_->faces[static_cast<std::size_t>(face)].found.file;
}

}  // namespace engine
