#pragma once
// The loading screen into and out of levels ("Loading_New"): shows its art for a moment, then
// loads GameEnumsManager::_SceneToLoad in the background and counts the progress up to "100%".

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SceneLoadOperation;
class Text;
class World;
}  // namespace engine

namespace game {

class Loading : public engine::Component {
public:
    static constexpr float kDelay = 2.0f;

    // The way a screen leaves through the loading screen: hands `target` over, then opens
    // "Loading_New" at the end of this frame.
    static void open(engine::World& world, std::string_view target);

    engine::Handle<engine::Text> _goLoadingText;
    // The running background load; empty until it starts, and when the target was refused.
    std::shared_ptr<engine::SceneLoadOperation> _AsyncProcess;

    static void describe(engine::TypeBuilder<Loading>& t);

    void onStart() override;
    void onUpdate() override;

    // Waits `Delay` scaled seconds, then loads the target and lets it in as soon as it is ready.
    void ChangeScenewithDelay(float Delay);

    // What the label shows at background-load progress `progress` (0.9 is loaded): "50%".
    static std::string labelFor(float progress);

private:
    engine::Routine changeScene(float delay);
};

}  // namespace game
