#pragma once
// Every unit of the loaded level under computer control, with no play state: the level's
// seeker hunts and the other units hide, each through its behaviour graph, in the level's
// living world (cages and rescue, coins, the sounds the seekers hear). For watching the
// behaviour graphs at work (a debug run, the long-run tests); nothing else of a game (HUD,
// end of game) is started, and the menu stays up.

#include <cstddef>

namespace Injection {
class Context;
}

namespace Game::Level {

// Gives every unit of the installed LevelView an enemy controller through the installed
// GameManager: Units[0] (the level's seeker) as seeker, every other unit as hider. Call it
// once the level is loaded (the load state has installed the LevelView and the GameModel
// with the level's bounds). Units that already have a computer controller keep it. The
// level also gets the world's managers of a game, once, until it is unloaded: cages and
// rescue, coins, and the hearing of steps and door pushes (without footstep marks; walking
// is heard only once a player's unit exists, so in a computer run the seekers hear doors,
// coins and rescues). Returns the number of controllers made; throws Injection::NotFoundError when
// the context lacks one of those objects. Each catch is logged: "Computer run: caught <unit> at (x,
// z) after <game time> s".
std::size_t StartComputerRun(Injection::Context& root);

// For a run driven frame by frame (the --computer option): once start-up has loaded a level
// and the menu is up, starts the computer run on the game's root context, logs "Computer
// run: N units" and returns true; otherwise, and for a level it has already started, it does
// nothing and returns false. Call it after every frame: each level chosen later gets its run.
// A game started from the menu meanwhile takes the run's world managers down (the game
// brings its own).
bool TryStartComputerRun();

}  // namespace Game::Level
