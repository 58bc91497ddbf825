// The browser build's fontconfig: the fonts a page has are the ones packed into its data, so the
// "configuration" is the table cmake/WebFonts.cmake writes, and a match is the packed font of the
// family asked for or, as fontconfig itself answers when it has no such family, its nearest
// (here the first) font. Only the calls the engine makes are here, with fontconfig's meaning.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

using FcChar8 = unsigned char;
using FcBool = int;

enum FcResult { FcResultMatch, FcResultNoMatch, FcResultTypeMismatch, FcResultNoId };
enum FcMatchKind { FcMatchPattern, FcMatchFont, FcMatchScan };

#define FC_FAMILY "family"
#define FC_FILE "file"
#define FC_INDEX "index"
#define FC_WEIGHT "weight"
#define FC_WEIGHT_REGULAR 80

// Where the page's data holds each font, by family. Each packed file holds one face.
struct FcWebFont {
    const char* family;
    const char* file;
};
inline constexpr FcWebFont kFcWebFonts[] = {
#include "WebFonts.inc"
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

inline FcPattern* FcPatternCreate() {
    return new FcPattern{};
}
inline FcBool FcPatternAddString(FcPattern* pattern, const char* object, const FcChar8* value) {
    if (std::strcmp(object, FC_FAMILY) == 0) pattern->family = reinterpret_cast<const char*>(value);
    return 1;
}
// Every packed face is the regular weight.
inline FcBool FcPatternAddInteger(FcPattern* /*pattern*/, const char* /*object*/, int /*value*/) {
    return 1;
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
    const std::string* field = nullptr;
    if (std::strcmp(object, FC_FILE) == 0) field = &pattern->file;
    if (std::strcmp(object, FC_FAMILY) == 0) field = &pattern->family;
    if (field == nullptr || index != 0 || field->empty()) return FcResultNoMatch;
    *value = reinterpret_cast<FcChar8*>(const_cast<char*>(field->c_str()));
    return FcResultMatch;
}
inline FcResult FcPatternGetInteger(const FcPattern* /*pattern*/, const char* object, int index,
                                    int* value) {
    if (std::strcmp(object, FC_INDEX) != 0 || index != 0) return FcResultNoMatch;
    *value = 0;
    return FcResultMatch;
}
inline void FcPatternDestroy(FcPattern* pattern) {
    delete pattern;
}
