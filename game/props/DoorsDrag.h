#pragma once
// A sliding door: its local x goes to X1_Val, then to X2_Val, and so on, each slide 1 s after
// waiting delayVal.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class DoorsDrag : public engine::Component {
public:
    engine::Handle<engine::GameObject> Doors;  // always its own object once started
    // Local x of the doors at each end of the slide, metres.
    float X1_Val = 0.0f;
    float X2_Val = 0.0f;
    float delayVal = 0.0f;  // seconds before each slide

    static void describe(engine::TypeBuilder<DoorsDrag>& t);

    void onStart() override;

    // The slide to X1_Val; its end starts MoveLeft.
    void MoveRight();
    // The slide to X2_Val; its end starts MoveRight.
    void MoveLeft();

private:
    void slide(float x, const char* next);
};

}  // namespace game
