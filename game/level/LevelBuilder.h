#pragma once
// Turns a level file into the objects of a level scene: floor, walls, units, coins and
// doors, and bakes the scene's navigation mesh from the floor and walls.

#include <functional>

#include "game/level/LevelFile.h"

namespace Engine {
class Scene;
}

namespace Game::Level {

constexpr float kWallHeight = 1.4f;

// Fills `scene`; throws Engine::DataError naming the file when the level cannot be built
// (a unit that stands off the walkable area, for example). `check` runs on the built level
// before its level view is added, so a level it rejects (by throwing) never shows a view.
void BuildLevel(const LevelFile& level, Engine::Scene& scene,
                const std::function<void()>& check = {});

// Reads content/<path>, builds it and checks that it can be played (LevelValidator.h): the
// scene builder for level files.
void BuildLevelScene(Engine::Scene& scene);

}  // namespace Game::Level
