#pragma once
// The alternate flow's loading screen ("LoadingScene"): silences the game, waits, then loads
// StaticVariables::LoadScene in the background, filling a bar as it goes.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
class SceneLoadOperation;
class Text;
}  // namespace engine

namespace game {

class LoadingPage : public engine::Component {
public:
    static constexpr float kDelay = 2.0f;

    engine::Handle<engine::Image> _ProgressBarSlider;
    engine::Handle<engine::Text> txt_Loading;
    std::shared_ptr<engine::SceneLoadOperation> _async;

    static void describe(engine::TypeBuilder<LoadingPage>& t);

    // The master volume goes to 0 here and stays there until a sound toggle applies the
    // player's choice again.
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // The bar's fill at background-load progress `progress`, kept within 0 to 1.
    static float fillFor(float progress);
    // The label for a bar filled to `fill`: "Loading 55 %".
    static std::string labelFor(float fill);

    // Starts the background load of StaticVariables::LoadScene; an empty name loads nothing.
    void RequestToLoadNextScene();

private:
    engine::Routine loadNextScene();
};

}  // namespace game
