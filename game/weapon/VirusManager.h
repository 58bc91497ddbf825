#pragma once
// On every bottle: the broken copy that takes its place when a bullet breaks it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class VirusManager : public engine::Component {
public:
    engine::Handle<engine::GameObject> breakableObj;  // template

    static void describe(engine::TypeBuilder<VirusManager>& t);
};

}  // namespace game
