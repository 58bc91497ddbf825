// The browser build's fontconfig: the fonts a page has are the ones packed into its data, so the
// "configuration" is the table below, and a match is the packed font of the family asked for or,
// as fontconfig itself answers when it has no such family, its nearest (here the first) font.
// Only the calls the engine makes are here, with fontconfig's meaning.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

using FcChar8 = unsigned char;
using FcBool = int;

enum FcResult { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId };
enum FcMatchKind { FcMatchPattern, FcMatchFont, FcMatchScan };

#define FC_FILE "file"

// Where the page's data holds each font (tools/web packs them there), by family.
struct FcWebFont {
    const char* family;
    const char* file;
};
inline constexpr FcWebFont kFcWebFonts[] = {
    {"DejaVu Sans", "/fonts/DejaVuSans.ttf"},
};

struct FcConfig {};
struct FcPattern {
    std::string family;
    std::string file;
};

inline FcConfig* FcInitLoadConfigAndFonts() {
    return new FcConfig{};
}
inline void FcConfigDestroy(FcConfig* config) {
    delete config;
}

// A name such as "DejaVu Sans:bold": the family is what comes before the first ':' or '-'.
inline FcPattern* FcNameParse(const FcChar8* name) {
    const char* text = reinterpret_cast<const char*>(name);
    return new FcPattern{std::string(text, std::strcspn(text, ":-")), {}};
}
inline FcBool FcConfigSubstitute(FcConfig* /*config*/, FcPattern* /*pattern*/,
                                 FcMatchKind /*kind*/) {
    return 1;
}
inline void FcDefaultSubstitute(FcPattern* /*pattern*/) {}

inline FcPattern* FcFontMatch(FcConfig* /*config*/, FcPattern* pattern, FcResult* result) {
    const FcWebFont* chosen = &kFcWebFonts[0];
    for (const FcWebFont& font : kFcWebFonts) {
        const std::string family = font.family;
        const bool same =
            family.size() == pattern->family.size() &&
            std::equal(family.begin(), family.end(), pattern->family.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            });
        if (same) {
            chosen = &font;
            break;
        }
    }
    *result = FcResultMatch;
    return new FcPattern{chosen->family, chosen->file};
}

inline FcResult FcPatternGetString(const FcPattern* pattern, const char* object, int index,
                                   FcChar8** value) {
    if (std::strcmp(object, FC_FILE) != 0 || index != 0 || pattern->file.empty())
        return FcResultNoMatch;
    *value = reinterpret_cast<FcChar8*>(const_cast<char*>(pattern->file.c_str()));
    return FcResultMatch;
}
inline void FcPatternDestroy(FcPattern* pattern) {
    delete pattern;
}
