#pragma once
// Whether a level can be played as it is built: what the reader cannot see in one value or
// one member. The checks run over the level built into its scene (walls, doors, units with
// their behaviour graphs, the baked nav mesh) and report every finding, each naming the
// file, the place (member path and map cell) and what is wrong.
//
// Errors (the level does not load):
//   - roles: a hider graph on the unit that plays the seeker (the one nearest the origin), a
//     seeker graph or "seekerModel" on a unit that plays a hider;
//   - a unit not reachable from the seeker over the walkable area (walled in);
//   - a coin with no walkable floor within 1 m, or not reachable from the seeker;
//   - a PathToNode point of a unit's graph off the map, inside a wall, off the walkable area
//     (0.25 m) or not reachable from the unit's start;
//   - a door whose leaf runs into a wall, lies along one or reaches off the floor, or whose
//     line no unit can stand on;
//   - a hider in the seeker's sight at the start: on its vision cone at its start heading or
//     in its circle, both cut at walls and doors as the radars cut them.
// Warnings (the level loads; in the game each is logged):
//   - floor open to the outside (no wall between a floor cell and the edge of the map);
//   - units standing on each other; two units equally nearest the origin;
//   - a door hung in open floor (its hinge touches no wall), or one the seeker cannot reach.

#include <string>
#include <string_view>
#include <vector>

#include "game/level/LevelFile.h"

namespace Engine {
class Scene;
}

namespace Game::Level {

struct LevelFinding {
    bool error = true;
    std::string where;  // "levels/Level1.json: at /units/2 (unit "Hider2", column 8, row 2)"
    std::string what;
    // "<where>: error: <what>"
    std::string Text() const;
};

// The checks over `level` as BuildLevel built it into `scene`.
std::vector<LevelFinding> CheckBuiltLevel(const LevelFile& level, Engine::Scene& scene);

// What a level load runs: throws Engine::DataError with the first error (and how many more
// there are) and logs every warning.
void RequirePlayable(const LevelFile& level, Engine::Scene& scene);

// Reads, builds into a scene of its own and checks one level file: every finding, or the
// one error that stopped the read or the build. The engine must run with the content's
// layers and graphs; the scene is dropped again, nothing is stored.
std::vector<LevelFinding> ValidateLevelText(std::string_view text, std::string_view source);

}  // namespace Game::Level
