#pragma once
// Endless back and forth of an object's local position: first to Init_Pos (from wherever it was
// placed), then to EndPos, and so on, waiting m_delay before every leg.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class MoveObject : public engine::Component {
public:
    engine::Handle<engine::GameObject> Obj;
    // Local positions in metres at each end of the run.
    glm::vec3 Init_Pos{0.0f};
    glm::vec3 EndPos{0.0f};
    float m_Time = 0.0f;   // seconds per leg
    float m_delay = 0.0f;  // seconds before each leg
    engine::Ease ease_Type = engine::Ease::Linear;

    static void describe(engine::TypeBuilder<MoveObject>& t);

    void onStart() override;

    // The leg to Init_Pos; its end starts Move_Left.
    void Move_Right();
    // The leg to EndPos; its end starts Move_Right.
    void Move_Left();

private:
    void leg(const glm::vec3& to, const char* next);
};

// The sliding box doors: the same motion under the doors' own name.
class BoxDoorMove : public MoveObject {
public:
    static void describe(engine::TypeBuilder<BoxDoorMove>& t);
};

}  // namespace game
