// Switching the language of a page of 30 labels: the store sets the language (its words were
// read before, as after a language's first use) and re-texts the labels, and the text cache lays
// out, shapes and draws each of them again in the new language's fonts, uploading the textures. The
// languages cycle through all thirty, right-to-left, Thai and CJK among them. Skipped without a
// display.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/render/TextCache.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlTestSupport.h"

namespace {

// Words of the menu, the settings page and a doctor card: short buttons and long lines.
constexpr const char* kWords[] = {
    "PlayID",
    "SettingsID",
    "RateUSID",
    "MoreGamesID",
    "AchievementsID",
    "LeaderboardID",
    "TaglineID",
    "FreeCoinsID",
    "LanguageID",
    "ShareID",
    "AdvertsID",
    "ControlsDisplayID",
    "BackID",
    "WelcomeID",
    "NamePromptID",
    "NamePlaceholderID",
    "NameWarningID",
    "OkID",
    "DoctorIntro1ID",
    "DoctorIntro2ID",
    "DoctorIntro3ID",
    "DoctorIntro4ID",
    "DoctorIntro5ID",
    "DoctorIntro6ID",
    "LetsGoID",
    "ConsentQuestionID",
    "ConsentDetailID",
    "YesID",
    "NoID",
    "DoctorCard1Line1ID",
};
static_assert(std::size(kWords) == 30);

void BM_SwitchLanguageOnAPageOf30Texts(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    render_test::GlContext gl(16, 16);
    if (!gl.ok()) {
        state.SkipWithError(gl.error().c_str());
        return;
    }
    engine::World world;
    world.services().provide<engine::Prefs>(std::make_unique<engine::MemoryPrefs>());
    engine::TextStore& store = engine::TextStore::install(world, "", {BR_BENCH_ASSET_DIR});
    std::vector<engine::Text*> labels;
    for (const char* word : kWords) {
        auto& t = world.createObject(word).addComponent<engine::Text>();
        t.word = word;
        labels.push_back(&t);
    }
    world.step(1.0f / 60.0f);
    // Each language's words are read from its file once, on its first use: not what is timed.
    for (const engine::Language& language : engine::languages()) {
        store.setCurrentLanguage(language.code);
        benchmark::DoNotOptimize(store.text(kWords[0]));
    }
    engine::TextCache cache;
    std::size_t next = 0;
    for (auto _ : state) {
        const engine::Language& language = engine::languages()[next++ % engine::kLanguageCount];
        store.setCurrentLanguage(language.code);
        cache.setLanguage(language.tag, language.rightToLeft);
        // Button-sized and line-sized boxes at 1280 x 720, as the menu has them.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const glm::ivec2 box = i % 3 == 0 ? glm::ivec2{520, 60} : glm::ivec2{260, 60};
            benchmark::DoNotOptimize(cache.get(labels[i]->text, 28, box, 0.5f));
        }
    }
    state.counters["textures"] = static_cast<double>(cache.size());
    state.counters["texture_bytes"] = static_cast<double>(cache.bytes());
}
BENCHMARK(BM_SwitchLanguageOnAPageOf30Texts)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
