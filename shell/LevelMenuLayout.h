#pragma once
// The level-selection menu of the shell scene: a window over everything with a grid of
// numbered level buttons (a lock where a level is not open yet) and a close button, and the
// levels buttons that open it.

#include "engine/Math.h"

namespace Engine {
class Transform;
class GameObject;
}  // namespace Engine
namespace Game {
class LevelsWindow;
class LevelManager;
}  // namespace Game

namespace Game::Shell {

struct Anchor;

// One button per level of the build list; the window starts closed.
LevelManager* BuildLevelMenu(Engine::Transform& canvas, int levelCount, LevelsWindow*& window);
// A small button that opens the level window.
void AddLevelsButton(Engine::Transform& parent, const Anchor& anchor, Engine::Vec2 position,
                     Engine::Vec2 size, LevelsWindow& window);

}  // namespace Game::Shell
