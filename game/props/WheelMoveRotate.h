#pragma once
// A wheeled prop rolling to and fro along the world x: Obj goes to Init_Pos.x (IsRight false),
// then EndPos.x (IsRight true), TyreMoveSpeed seconds each way; every frame each tyre turns by
// the three per-frame speeds about its own axes, negated while IsRight is false.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class WheelMoveRotate : public engine::Component {
public:
    engine::Handle<engine::GameObject> Obj;
    // Only x is used: the world x in metres at each end of the run.
    glm::vec3 Init_Pos{0.0f};
    glm::vec3 EndPos{0.0f};
    std::vector<engine::Handle<engine::GameObject>> Tyres;
    bool IsRight = false;
    float TyreMoveSpeed = 1.0f;  // seconds per leg, despite the name
    // Tyre spin in degrees per frame about x, y and z.
    float TyreRot_XSpeed = 0.0f;
    float TyreRot_YSpeed = 0.0f;
    float TyreRot_Speed = 0.0f;

    static void describe(engine::TypeBuilder<WheelMoveRotate>& t);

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
