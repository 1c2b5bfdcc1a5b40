/*
 * Prunes a list of playing effects, handing finished ones back to their pool.
 */
#include "world/PlayingEffects.h"

#include "ui/pool/ComponentPoolFactory.h"

namespace Game {

void ReleaseFinishedEffects(std::vector<Engine::Ref<Engine::ParticleSystem>>& effects,
                            UI::Pool::ComponentPoolFactory* pool) {
    // Going backwards, an erase shifts only entries already checked, so none is skipped.
    for (size_t i = effects.size(); i-- > 0;) {
        Engine::ParticleSystem* effect = effects[i].Get();
        if (effect && effect->IsAlive(true)) continue;
        if (effect && pool) pool->Release(effect);
        effects.erase(effects.begin() + long(i));
    }
}

}  // namespace Game
