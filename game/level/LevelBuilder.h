#pragma once
// Turns a level file into the objects of a level scene: floor, walls, units, coins and
// doors, and bakes the scene's navigation mesh from the floor and walls.

#include "game/level/LevelFile.h"

namespace Engine {
class Scene;
}

namespace Game::Level {

constexpr float kWallHeight = 1.4f;

// Fills `scene`; throws Engine::DataError naming the file when the level cannot be built
// (a unit that stands off the walkable area, for example).
void BuildLevel(const LevelFile& level, Engine::Scene& scene);

// Reads content/<path> and builds it: the scene builder for level files.
void BuildLevelScene(Engine::Scene& scene);

}  // namespace Game::Level
