#pragma once
// A decorative pulse over a row of stars: each swells a little in turn, then settles back, and
// the pair repeats every four seconds for as long as the row lives.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class EffectStars : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> Stars;

    static void describe(engine::TypeBuilder<EffectStars>& t);

    void onStart() override;

    // The swell; calls ShowBig 2 s later.
    void StarsStartt();
    // The settle; calls StarsStartt 2 s later.
    void ShowBig();
};

}  // namespace game
