/*
 * Runs a loading screen as a timed sequence: sound off at creation, bar and label zeroed at start,
 * then after kDelay a routine begins the background load. The routine and onUpdate share _async,
 * which stays null until a load begins, so earlier frames leave the display at zero.
 */
#include "game/state/LoadingPage.h"

#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/TextStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/SceneLoads.h"
#include "game/state/StaticVariables.h"

namespace game {

void LoadingPage::describe(engine::TypeBuilder<LoadingPage>& t) {
    t.field("_ProgressBarSlider", &LoadingPage::_ProgressBarSlider);
    t.field("txt_Loading", &LoadingPage::txt_Loading);
    t.method("RequestToLoadNextScene", &LoadingPage::RequestToLoadNextScene);
}

void LoadingPage::onCreate() {
    if (engine::Audio* audio = engine::Audio::find(world())) audio->setMasterVolume(0.0f);
}

void LoadingPage::onStart() {
    if (engine::Image* bar = _ProgressBarSlider.get()) bar->fillAmount = 0.0f;
    if (engine::Text* label = txt_Loading.get()) label->text = "0 %";
    // The string must match the name registered in describe().
    invoke("RequestToLoadNextScene", kDelay);
}

void LoadingPage::RequestToLoadNextScene() {
    startRoutine(loadNextScene());
}

engine::Routine LoadingPage::loadNextScene() {
    if (StaticVariables::LoadScene.empty()) {
        engine::log::info("LoadingPage:: no scene to load");
        co_return;
    }
    _async = scenes::loadAsync(world(), StaticVariables::LoadScene);
    // A null operation means no load began, so the screen stays at "0 %" and nothing retries.
    if (_async == nullptr) co_return;
    _async->allowSceneActivation = true;
    co_await engine::waitFor(_async);
}

void LoadingPage::onUpdate() {
    if (_async == nullptr) return;
    const float fill = fillFor(_async->progress());
    if (engine::Image* bar = _ProgressBarSlider.get()) bar->fillAmount = fill;
    if (engine::Text* label = txt_Loading.get()) label->text = labelFor(fill);
}

// Background progress stops at 0.9 when loaded, so adding 0.1 fills the bar then; it also makes
// the bar start at 0.1 once the load begins.
float LoadingPage::fillFor(float progress) {
    return std::clamp(progress + 0.1f, 0.0f, 1.0f);
}

// As a float, 0.29 scales to about 28.999999; the allowance lifts it past 29 before the cast drops
// the fraction.
std::string LoadingPage::labelFor(float fill) {
    // Truncated as the bar is read, with an allowance for float rounding (0.55 must read 55).
    const int percent = static_cast<int>(static_cast<double>(fill) * 100.0 + 1e-4);
    return engine::TextStore::fillIn(engine::TextStore::word("LoadingPercentID"),
                                     {std::to_string(percent)});
}

}  // namespace game
