#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(Canvas, ScaleFactorBlendsWidthAndHeightMatches) {
    const struct {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{3840, 2160}, 0.5f, 2.0f},
        {{960, 540}, 0.5f, 0.5f},
        {{1280, 720}, 0.0f, 2.0f / 3.0f},
        // Wider than the reference: the blend is geometric, so the width's 4/3 and the height's
        // 1 meet at sqrt(4/3).
        {{2560, 1080}, 0.5f, std::sqrt(4.0f / 3.0f)},
        {{2560, 1080}, 0.0f, 4.0f / 3.0f},
        {{2560, 1080}, 1.0f, 1.0f},
        // A portrait phone: twice as narrow and taller in the same ratio keeps the scale.
        {{1080, 1920}, 0.5f, 1.0f},
        {{1080, 1920}, 1.0f, 1920.0f / 1080.0f},
        // Out-of-range blends are clamped.
        {{1280, 1080}, -1.0f, 1280.0f / 1920.0f},
        {{1280, 1080}, 7.0f, 1.0f},
        // A degenerate screen does not divide by zero.
        {{0, 0}, 0.5f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                     std::to_string(c.match));
        engine::Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-4f);
    }
}

TEST(Canvas, ExpandingCanvasHoldsTheWholeReferenceOnEveryShape) {
    const struct {
        glm::vec2 screen;
        glm::vec2 rect;  // the canvas in reference units
    } cases[] = {
        {{1920, 1080}, {1920, 1080}},
        {{1280, 720}, {1920, 1080}},
        // 20:9 and 21:9 grow sideways, 4:3 and 1:1 upwards; the reference box always fits.
        {{1280, 576}, {2400, 1080}},
        {{2520, 1080}, {2520, 1080}},
        {{1024, 768}, {1920, 1440}},
        {{720, 720}, {1920, 1920}},
        {{600, 700}, {1920, 2240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        engine::Canvas canvas;
        canvas.screenMatchMode = engine::ScreenMatchMode::Expand;
        const engine::UiRect r = canvas.rect(c.screen);
        EXPECT_NEAR(r.size.x, c.rect.x, 0.5f);
        EXPECT_NEAR(r.size.y, c.rect.y, 0.5f);
    }
}

TEST(Canvas, RectIsTheScreenInReferenceUnits) {
    engine::Canvas canvas;
    const engine::UiRect r = canvas.rect({960, 540});
    EXPECT_EQ(r.min, glm::vec2(0, 0));
    EXPECT_NEAR(r.size.x, 1920.0f, 1e-3f);
    EXPECT_NEAR(r.size.y, 1080.0f, 1e-3f);

    canvas.referenceResolution = {800, 600};
    canvas.matchWidthOrHeight = 0.0f;
    const engine::UiRect wide = canvas.rect({1600, 900});
    EXPECT_NEAR(wide.size.x, 800.0f, 1e-3f);
    EXPECT_NEAR(wide.size.y, 450.0f, 1e-3f);
}

}  // namespace
