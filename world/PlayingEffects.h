#pragma once
// The pooled particle effects a world manager has started: each goes back to its pool once
// its last particle is gone.

#include <vector>

#include "engine/Object.h"
#include "engine/ParticleSystem.h"

namespace Game::UI::Pool {
class ComponentPoolFactory;
}

namespace Game {

// Releases to `pool` (when there is one) the effects that finished or were destroyed, and
// drops them from `effects`, whose order stays oldest first.
void ReleaseFinishedEffects(std::vector<Engine::Ref<Engine::ParticleSystem>>& effects,
                            UI::Pool::ComponentPoolFactory* pool);

}  // namespace Game
