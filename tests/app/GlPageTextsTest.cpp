// Every page of every shipped scene in every language, drawn at 1280 x 720: each text fits its
// element's rectangle at a size the layout allows, without running out of room (an ellipsis),
// and with a glyph for every character. Hidden pages and popups, and elements still waiting for
// their entrance tween, are drawn as they would show.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "app/WorldSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/TextCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/RunValues.h"
#include "tests/engine/render/GlTestSupport.h"
#include "tests/support/Assets.h"
#include "tests/support/Display.h"

namespace {

constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// Where and how big a label is drawn, as the interface overlay places it, whether or not its
// page is open.
struct Placed {
    glm::ivec2 box;
    int pixelSize;
    float alignX;
};

// Elements still waiting for their entrance tween (scale 0, as the tween leaves them until their
// page opens) are grown to the full size they show at.
void growWaitingElements(engine::World& world) {
    world.forEachObject([](engine::GameObject& object) {
        engine::Transform& t = object.transform();
        const glm::vec3 s = t.localScale();
        if (s.x == 0.0f || s.y == 0.0f) t.setLocalScale({1.0f, 1.0f, s.z == 0.0f ? 1.0f : s.z});
    });
}

Placed place(const engine::Text& text, const engine::RectTransform& rt) {
    const engine::Canvas* canvas = rt.canvas();
    // A page growing into view scales its labels with it.
    const float grown = std::abs(text.gameObject().transform().lossyScale().y);
    const float scale = (canvas != nullptr ? canvas->scaleFactor(kScreen) : 1.0f) * grown;
    const engine::UiRect rect = rt.screenRect(kScreen);
    const int column = static_cast<int>(text.alignment) % 3;
    return {{static_cast<int>(rect.size.x), static_cast<int>(rect.size.y)},
            std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale))),
            static_cast<float>(column) * 0.5f};
}

TEST(GlPageTexts, EveryPageInEveryLanguageFitsItsTextsInsideTheirElements) {
    BR_REQUIRE_DISPLAY_OR_SKIP();
    app::registerAllComponents();
    render_test::GlContext gl(16, 16);
    ASSERT_TRUE(gl.ok()) << gl.error();
    engine::World world;
    app::installServices(world, {.prefs = std::make_unique<engine::MemoryPrefs>()});
    auto& scenes = engine::SceneManager::install(world, test_support::gameAssets());
    ASSERT_TRUE(scenes.loadBuildList());
    engine::TextStore& store = *engine::TextStore::find(world);
    engine::TextCache cache;
    ASSERT_TRUE(cache.ready());

    std::ostringstream faults;
    int drawn = 0;
    std::set<std::string> seen;  // label, language, box: persistent popups are drawn once
    for (const std::string& scene : scenes.buildList()) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(scenes.loadNow(scene));
        world.step(1.0f / 60.0f);
        growWaitingElements(world);
        for (const engine::Language& language : engine::languages()) {
            store.setCurrentLanguage(language.code);
            cache.setLanguage(language.tag, language.rightToLeft);
            world.forEachObject([&](engine::GameObject& object) {
                const auto* text = object.getComponent<engine::Text>();
                const auto* rt = object.getComponent<engine::RectTransform>();
                if (text == nullptr || rt == nullptr || text->text.empty()) return;
                const Placed p = place(*text, *rt);
                if (p.box.x <= 0 || p.box.y <= 0 || p.pixelSize <= 1) return;
                const std::string key = text->text + '\x1f' + std::to_string(p.box.x) + 'x' +
                                        std::to_string(p.box.y) + std::string(language.tag);
                if (!seen.insert(key).second) return;
                ++drawn;
                const engine::AtlasImage* t = cache.get(text->text, p.pixelSize, p.box, p.alignX);
                const engine::TextFit fit = cache.layout().fit(text->text, p.pixelSize, p.box);
                const bool inside = t != nullptr && t->width <= p.box.x && t->height <= p.box.y;
                const bool missing = !cache.layout().missingGlyphs(text->text).empty();
                if (!inside || fit.ellipsized || missing)
                    faults << scene << " " << language.tag << " " << object.name() << " '"
                           << text->text << "' box " << p.box.x << "x" << p.box.y
                           << (inside ? "" : " spills") << (fit.ellipsized ? " cut short" : "")
                           << (missing ? " missing glyphs" : "") << "\n";
            });
        }
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(faults.str(), "");
    EXPECT_LE(cache.bytes(), engine::TextCache::kMaxBytes);
    game::resetRunValues();
}

}  // namespace
