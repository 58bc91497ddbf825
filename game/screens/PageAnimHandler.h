#pragma once
// The tweens of one page of the one-scene alternate menu: every TweenHandler under the page,
// found once when the page is created, brought in or sent out together.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class TweenHandler;

class PageAnimHandler : public engine::Component {
public:
    std::vector<engine::Handle<TweenHandler>> Tween_Objs;

    static void describe(engine::TypeBuilder<PageAnimHandler>& t);

    void onCreate() override;

    // Each element still there plays its showing effect, or its hiding one.
    void Call_TweenIn();
    void Call_TweenOut();
};

}  // namespace game
