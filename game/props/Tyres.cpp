/*
 * Applies one shared turn to a list of tyres, resolving every handle again on each call.
 */
#include "game/props/Tyres.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void spinTyres(const std::vector<engine::Handle<engine::GameObject>>& tyres,
               const glm::vec3& eulerDegrees) {
    for (const auto& h : tyres) {
        if (engine::GameObject* tyre = h.get()) tyre->transform().rotate(eulerDegrees);
    }
}

}  // namespace game
