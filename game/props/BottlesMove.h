#pragma once
// A row of bobbing bottles: each bottle's local y goes up to Init_Pos.y and down to EndPos.y in
// 0.75 s legs, bottle i starting 0.25 s after bottle i - 1. Every finished leg asks for the next
// leg of all bottles again; the tweens drop the requests that repeat a running one.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class BottlesMove : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> Bottles_;
    float _delay = 0.3f;  // seconds before the next bottle's leg
    // Only y is used: the local heights in metres of the raised and lowered bottles.
    glm::vec3 Init_Pos{0.0f};
    glm::vec3 EndPos{0.0f};

    static constexpr float kLegTime = 0.75f;
    static constexpr float kStagger = 0.25f;

    static void describe(engine::TypeBuilder<BottlesMove>& t);

    void onStart() override;

    // Up to Init_Pos.y, staggered; leaves _delay at 0.25 × (bottles + 1).
    void Call_TweenIn();
    // Down to EndPos.y after the current _delay, asked once per bottle for every bottle.
    void Call_TweenOut();

private:
    void leg(engine::GameObject& bottle, float y, const char* next);
};

}  // namespace game
