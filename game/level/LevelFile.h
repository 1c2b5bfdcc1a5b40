#pragma once
// A level as a designer writes it: a text map of walls and floor, and the units, coins and
// doors placed on it in map cells. Reading parses each member on its own, then checks them
// against each other and the map, and reports the file, the place and what was expected;
// the level builder then builds the scene from the result.
//
//   {
//     "Duration": 60,                  play time in seconds, 10 to 600
//     "cellSize": 2,                   metres per map cell, 0.25 to 10 (optional, default 2)
//     "map": ["#####",                 '#' wall, '.' floor, ' ' nothing; every row as long
//             "#...#",                  as the first; row 0 is the far side (+z)
//             "#####"],
//     "units": [{"name": "Seeker", "cell": [2, 1], "heading": 0,
//                "radar": [2.5, 4.5], "circleRadar": {"radius": 3, "segments": 10},
//                "seekerModel": "alternative", "graph": "seeker-patrol", "settings": {...}}],
//     "coins": [{"cell": [1, 1], "value": 1}],
//     "doors": [{"cell": [3, 1.5], "heading": 90, "width": 1, "angleOffset": 25,
//                "lerpFactor": 8, "speedFading": 0.96}]
//   }
//
// Cells may be fractional: [3, 1.5] is the edge between rows 1 and 2 of column 3. The map
// is centred on the world origin.
//
// Ranges (each value outside its range fails the read at its place):
//   units:  heading -360 to 360 degrees; radar half width and depth above 0, at most 20 m;
//           circleRadar radius above 0, at most 10 m, segments 3 to 64
//   coins:  value 1 to 100; shakeScaleDuration and hideScaleDuration above 0, at most 10 s
//   doors:  heading -360 to 360; width above 0, at most 10 cells; angleOffset -90 to 90
//           degrees; lerpFactor above 0, at most 100 radians per second; speedFading 0 to 1
//
// Roles: the unit nearest the origin plays the seeker (the first of equals), every other
// unit a hider. A graph named "seeker-..." is a seeker's and one named "hider-..." a hider's;
// a unit whose graph or "seekerModel" says one role while its place gives it the other is
// an error, so that moving a unit never swaps the roles unnoticed.
//
// Once read, a level is built and checked as a whole before it loads (LevelValidator.h):
// every unit, coin, door and graph point on the walkable area and reachable from the seeker,
// doors hung across a passage, no hider in the seeker's sight at the start.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/Math.h"

namespace Game::Level {

struct UnitSpec {
    std::string name;
    Engine::Vec2 cell;
    float heading = 0;
    Engine::Vec2 radarSize{2.5f, 4.5f};
    float circleRadius = 3;
    int circleSegments = 10;
    bool alternativeSeekerModel = false;
    std::string graph;      // behaviour graph name; empty = the default for the role
    Engine::Json settings;  // overrides of the graph's settings (null when none)
    std::string where;      // "<file>: at /units/2" for later checks
};

struct CoinSpec {
    Engine::Vec2 cell;
    int value = 1;
    float shakeScaleDuration = 1;
    float hideScaleDuration = 0.25f;
};

struct DoorSpec {
    Engine::Vec2 cell;  // the hinge
    float heading = 0;  // rest yaw of the leaf; the leaf runs along its local +x
    float width = 1;    // in cells
    float angleOffset = 25;
    float lerpFactor = 8;
    float speedFading = 0.96f;
};

constexpr float kMinDuration = 10, kMaxDuration = 600;
constexpr float kMinCellSize = 0.25f, kMaxCellSize = 10;
constexpr float kMaxHeading = 360;
constexpr float kMaxRadar = 20, kMaxCircleRadar = 10;
constexpr int kMaxCoinValue = 100;
constexpr float kMaxCoinAnimation = 10;
constexpr float kMaxDoorWidth = 10, kMaxAngleOffset = 90, kMaxLerpFactor = 100;

struct LevelFile {
    std::string source;
    float duration = 60;
    float cellSize = 2;
    std::vector<std::string> map;
    std::vector<UnitSpec> units;
    std::vector<CoinSpec> coins;
    std::vector<DoorSpec> doors;

    int Columns() const { return map.empty() ? 0 : int(map.front().size()); }
    int Rows() const { return int(map.size()); }
    Engine::Vec3 CellToWorld(Engine::Vec2 cell) const;
    // The fractional cell of a world point (its height dropped).
    Engine::Vec2 WorldToCell(Engine::Vec3 world) const;
    // The centre of map cell (column, row).
    Engine::Vec3 CellCentre(int column, int row) const {
        return CellToWorld({float(column), float(row)});
    }
    char At(int column, int row) const;  // ' ' outside the map
    // The map cell that holds a fractional cell position (' ' outside the map).
    char CellAt(Engine::Vec2 cell) const;
    bool IsFloor(Engine::Vec2 cell) const;
    // Within the map's outline, its edges included.
    bool IsInside(Engine::Vec2 cell) const;
    // The unit that plays the seeker: the one nearest the origin, the first of equals (the
    // level view lists it first). 0 when there are no units.
    size_t SeekerIndex() const;

    // Throws Engine::DataError naming the source, the place and what was expected.
    static LevelFile Parse(std::string_view text, std::string_view source);
};

}  // namespace Game::Level
