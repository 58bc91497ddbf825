// The browser build's stand-ins for what emscripten's libraries lack (engine/platform/web/compat),
// run under Node.js by make test-web: each must answer as the library it stands in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <coroutine>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

#include <fontconfig/fontconfig.h>

namespace {

struct FromCharsCase {
    const char* text;
    std::chars_format format;
    std::errc ec;
    int used;      // characters taken
    double value;  // when ec is success; else the value must stay as it was
};

class FromChars : public ::testing::TestWithParam<FromCharsCase> {};

TEST_P(FromChars, ParsesAsTheStandardSays) {
    const FromCharsCase& c = GetParam();
    const char* end = c.text + std::strlen(c.text);
    double d = 42.0;
    const auto r = std::from_chars(c.text, end, d, c.format);
    EXPECT_EQ(r.ec, c.ec);
    EXPECT_EQ(r.ptr - c.text, c.used);
    EXPECT_EQ(d, c.ec == std::errc() ? c.value : 42.0);
    // float follows the same rules
    float f = 42.0f;
    const auto rf = std::from_chars(c.text, end, f, c.format);
    if (c.ec == std::errc() && c.value < 1e30) {
        EXPECT_EQ(rf.ptr - c.text, c.used);
        EXPECT_FLOAT_EQ(f, static_cast<float>(c.value));
    }
}

constexpr auto kGeneral = std::chars_format::general;
constexpr auto kFixed = std::chars_format::fixed;
constexpr auto kScientific = std::chars_format::scientific;
constexpr std::errc kOk{};
constexpr std::errc kInvalid = std::errc::invalid_argument;
constexpr std::errc kRange = std::errc::result_out_of_range;

INSTANTIATE_TEST_SUITE_P(
    Cases, FromChars,
    ::testing::Values(FromCharsCase{"1.5", kGeneral, kOk, 3, 1.5},
                      FromCharsCase{"-2e3", kGeneral, kOk, 4, -2000.0},
                      FromCharsCase{".5x", kGeneral, kOk, 2, 0.5},
                      FromCharsCase{"1e", kGeneral, kOk, 1, 1.0},    // no digits: no exponent
                      FromCharsCase{"0x10", kGeneral, kOk, 1, 0.0},  // never hexadecimal
                      FromCharsCase{"+1", kGeneral, kInvalid, 0, 0},
                      FromCharsCase{" 1", kGeneral, kInvalid, 0, 0},
                      FromCharsCase{"-", kGeneral, kInvalid, 0, 0},
                      FromCharsCase{"", kGeneral, kInvalid, 0, 0},
                      FromCharsCase{"1e400", kGeneral, kRange, 5, 0},
                      FromCharsCase{"1e-400", kGeneral, kRange, 6, 0},
                      FromCharsCase{"3.25e2", kFixed, kOk, 4, 3.25},  // fixed stops at 'e'
                      FromCharsCase{"3.25e2", kScientific, kOk, 6, 325.0},
                      FromCharsCase{"3.25", kScientific, kInvalid, 0, 0},
                      FromCharsCase{"1", std::chars_format::hex, kInvalid, 0, 0}));

TEST(FromCharsWords, InfinityAndNotANumber) {
    double d = 0.0;
    const char* inf = "-inf";
    EXPECT_EQ(std::from_chars(inf, inf + 4, d).ec, std::errc());
    EXPECT_TRUE(d < 0 && d * 0.5 == d);
    const char* nan = "nan";
    EXPECT_EQ(std::from_chars(nan, nan + 3, d).ec, std::errc());
    EXPECT_NE(d, d);
}

struct FontCase {
    const char* asked;
    const char* family;  // of the packed font that answers
};

// The text layout keeps a match only when its family is the one asked for, so an unknown family
// must come back as another family, never with the asked name.
TEST(FontMatch, ThePackedFontOfTheFamilyOrTheFirstAsTheNearest) {
    for (const FontCase& c :
         {FontCase{"DejaVu Sans", "DejaVu Sans"}, FontCase{"noto sans thai", "Noto Sans Thai"},
          FontCase{"Noto Sans CJK KR", "Noto Sans CJK KR"},
          FontCase{"No Such Family", kFcWebFonts[0].family}}) {
        FcConfig* config = FcInitLoadConfigAndFonts();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(c.asked));
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        ASSERT_NE(match, nullptr) << c.asked;
        FcChar8* family = nullptr;
        FcChar8* file = nullptr;
        int index = -1;
        ASSERT_EQ(FcPatternGetString(match, FC_FAMILY, 0, &family), FcResultMatch);
        EXPECT_STREQ(reinterpret_cast<const char*>(family), c.family) << c.asked;
        ASSERT_EQ(FcPatternGetString(match, FC_FILE, 0, &file), FcResultMatch);
        const auto packed =
            std::find_if(std::begin(kFcWebFonts), std::end(kFcWebFonts),
                         [&](const FcWebFont& f) { return std::strcmp(f.family, c.family) == 0; });
        ASSERT_NE(packed, std::end(kFcWebFonts));
        EXPECT_STREQ(reinterpret_cast<const char*>(file), packed->file);
        EXPECT_EQ(FcPatternGetInteger(match, FC_INDEX, 0, &index), FcResultMatch);
        EXPECT_EQ(index, 0);
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
}

// A coroutine handing over to another from await_suspend (the symmetric transfer the engine's
// routines use, compiled as a tail call).
struct Task {
    struct promise_type {
        std::coroutine_handle<> next;
        Task get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Transfer {
                std::coroutine_handle<> next;
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept {
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Transfer{next};
        }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    std::coroutine_handle<promise_type> handle;
};

Task count(int& n) {
    ++n;
    co_return;
}

TEST(Coroutines, ResumeAndHandOver) {
    int n = 0;
    Task second = count(n);
    Task first = count(n);
    first.handle.promise().next = second.handle;
    first.handle.resume();  // runs first, then hands over to second
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(first.handle.done());
    EXPECT_TRUE(second.handle.done());
    first.handle.destroy();
    second.handle.destroy();
}

}  // namespace
