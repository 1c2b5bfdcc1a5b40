#pragma once
// Every unit of the loaded level under computer control, with no play state: the level's
// seeker hunts and the other units hide, each through its behaviour graph. For watching the
// behaviour graphs at work (a debug run, the long-run tests); nothing of a game (timer, HUD,
// cages, end of game) is started.

#include <cstddef>

namespace Injection {
class Context;
}

namespace Game::Level {

// Gives every unit of the installed LevelView an enemy controller through the installed
// GameManager: Units[0] (the level's seeker) as seeker, every other unit as hider. Call it
// once the level is loaded (the load state has installed the LevelView and the GameModel
// with the level's bounds), for instance from the menu state. Units that already have a
// controller of this game keep it. Returns the number of controllers made; throws
// Injection::NotFoundError when the context lacks one of those objects.
std::size_t StartComputerRun(Injection::Context& root);

}  // namespace Game::Level
