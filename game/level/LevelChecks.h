#pragma once
// What the checks of a built level share (LevelValidator.h runs them): the level file with
// what BuildLevel made of it, the findings so far, and how places and numbers are written.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelValidator.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Game {
class UnitView;
}

namespace Game::Level::Checks {

std::string Num(float f);
// "column 3, row 4.5"
std::string CellText(Engine::Vec2 cell);
std::string Quoted(std::string_view text);

class Findings {
  public:
    void Error(std::string where, std::string what) {
        Add(true, std::move(where), std::move(what));
    }
    void Warning(std::string where, std::string what) {
        Add(false, std::move(where), std::move(what));
    }
    std::vector<LevelFinding> Take() { return std::move(list_); }

  private:
    // A setting that several states use is one fault, not several.
    void Add(bool error, std::string where, std::string what);
    std::vector<LevelFinding> list_;
    std::set<std::string> seen_;
};

// What BuildLevel made of the level, in level order.
struct Built {
    std::vector<UnitView*> units;  // null for a unit the scene lacks
    std::vector<Engine::GameObject*> doors;
};

Built FindBuilt(const LevelFile& level, Engine::Scene& scene);

// The context every check reads.
struct BuiltLevel {
    const LevelFile& file;
    Built built;
    size_t seeker;
    Engine::Vec3 seekerAt;

    // "<file>: at /units/2 (unit "Hider2", column 8, row 2)"
    std::string UnitPlace(size_t i) const;
    std::string CoinPlace(size_t i) const;
    std::string DoorPlace(size_t i) const;
    std::string SeekerName() const;
};

// Doors hung across passages (LevelDoorChecks.cpp).
void CheckDoors(const BuiltLevel& level, Findings& out);
// No hider in the seeker's sight at the start (LevelSightChecks.cpp).
void CheckFirstSight(const BuiltLevel& level, Findings& out);

}  // namespace Game::Level::Checks
