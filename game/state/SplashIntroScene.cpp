/*
 * Schedules one scene change when the component starts; the delay counts from onStart, and the
 * text given to invoke is the name describe registers for LoadNextScene.
 */
#include "game/state/SplashIntroScene.h"

#include "game/state/SceneLoads.h"

namespace game {

void SplashIntroScene::describe(engine::TypeBuilder<SplashIntroScene>& t) {
    t.field("nextSceneName", &SplashIntroScene::nextSceneName);
    t.field("timeToLoadNextScene", &SplashIntroScene::timeToLoadNextScene);
    t.method("LoadNextScene", &SplashIntroScene::LoadNextScene);
}

void SplashIntroScene::onStart() {
    invoke("LoadNextScene", timeToLoadNextScene);
}

void SplashIntroScene::LoadNextScene() {
    scenes::load(world(), nextSceneName);
}

}  // namespace game
