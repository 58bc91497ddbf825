// Cutting a line to a width with an ellipsis, measured here in fixed-width characters.

#include "engine/ui/TextFit.h"

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace {

// Ten units a character, the ellipsis included.
float tenEach(std::string_view line) {
    return 10.0f * static_cast<float>(engine::utf8::characterCount(line));
}

TEST(TextFit, CutsBetweenCharactersAndEndsInAnEllipsis) {
    const struct {
        const char* text;
        float width;
        const char* shown;
    } cases[] = {
        {"10M+", 40.0f, "10M+"},                                   // fits exactly
        {"", 0.0f, ""},                                            // nothing to cut
        {"Glassworks", 50.0f, "Glas\xE2\x80\xA6"},                 // four and the ellipsis
        {"Glassworks", 59.0f, "Glas\xE2\x80\xA6"},                 // a part character is no room
        {"Train Yard", 70.0f, "Train\xE2\x80\xA6"},                // no blank before the ellipsis
        {"Caf\xC3\xA9 bar", 50.0f, "Caf\xC3\xA9\xE2\x80\xA6"},     // never inside a character
        {"e\xCC\x81t\xC3\xA9s", 30.0f, "e\xCC\x81t\xE2\x80\xA6"},  // a letter with its accent
        {"Glassworks", 5.0f, "\xE2\x80\xA6"},                      // not even one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::fitWithEllipsis(c.text, c.width, tenEach), c.shown);
    }
}

}  // namespace
