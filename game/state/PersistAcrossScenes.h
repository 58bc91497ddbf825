#pragma once
// Put on an object that must outlive its scene: it survives every later scene load.

#include "engine/core/Component.h"

namespace game {

class PersistAcrossScenes : public engine::Component {
public:
    static void describe(engine::TypeBuilder<PersistAcrossScenes>& t);

    void onCreate() override;
};

}  // namespace game
