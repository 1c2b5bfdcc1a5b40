#pragma once
// The materials a level is drawn with: bright flat colours of a casual game.

#include <memory>
#include <vector>

#include "engine/Material.h"

namespace Game::Level {

struct LevelLook {
    std::shared_ptr<Engine::Material> floor, wall, door, coin, seeker;
    std::vector<std::shared_ptr<Engine::Material>> hiders;

    std::shared_ptr<Engine::Material> UnitMaterial(size_t index) const { return hiders[index % hiders.size()]; }
    static const LevelLook& Default();
};

}  // namespace Game::Level
