#pragma once
// A cart rolling to and fro along the world x: Obj goes to Init_Pos.x, then EndPos.x, 8 s each
// way, and the tyres turn the way it rolls.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class MoveHereThere : public engine::Component {
public:
    engine::Handle<engine::GameObject> Obj;
    // Only x is used: the world x in metres at each end of the run.
    glm::vec3 Init_Pos{0.0f};
    glm::vec3 EndPos{0.0f};
    std::vector<engine::Handle<engine::GameObject>> Tyres;
    bool IsRight = false;
    float TyreSpeed = 0.0f;  // degrees per frame

    static constexpr float kLegTime = 8.0f;

    static void describe(engine::TypeBuilder<MoveHereThere>& t);

    void onStart() override;
    void onUpdate() override;

    // The leg to Init_Pos.x; its end starts Move_Left.
    void Move_Right();
    // The leg to EndPos.x; its end starts Move_Right.
    void Move_Left();

private:
    void leg(float x, const char* next);
};

}  // namespace game
