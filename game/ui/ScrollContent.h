#pragma once
// Moves a row of elements along with a scroll bar: at value 0 the row sits where it was
// authored, at 1 it has moved `travel` UI units to the left (or, vertical, up).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RectTransform;
class Scrollbar;
}  // namespace engine

namespace game {

class ScrollContent : public engine::Component {
public:
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::Scrollbar> scrollbar;
    float travel = 1000.0f;  // UI units
    bool vertical = false;

    static void describe(engine::TypeBuilder<ScrollContent>& t);

    void onStart() override;
    void onLateUpdate() override;

private:
    float startX_ = 0.0f;
    float startY_ = 0.0f;
};

}  // namespace game
