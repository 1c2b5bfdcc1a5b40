#pragma once
// Builds one unit of a level file: its view, body collider, navigation agent, models with
// their animators, the two vision radars lying on the floor and the slot of its behaviour
// graph.

#include <cstddef>
#include <memory>

#include "game/level/LevelFile.h"

namespace Engine {
class Transform;
struct AnimatorController;
}  // namespace Engine

namespace Game {
class UnitView;
}

namespace Game::Level {

constexpr float kUnitRadius = 0.35f;
constexpr float kUnitHeight = 1.2f;
// The radars lie this far above the floor, the cone in front of the body so that the
// seeker's own collider is outside its pre-test box.
constexpr float kRadarHeight = 0.02f;
constexpr float kCircleRadarHeight = 0.015f;
constexpr float kConeApexAhead = kUnitRadius + 0.05f;

// The animator controller every unit model plays: the states "Idle", "Walk" and "Died".
std::shared_ptr<const Engine::AnimatorController> UnitAnimatorController();

// Builds unit `index` of `level` under `parent`. The level's nav mesh must be baked: a unit
// off the walkable area throws Engine::DataError naming the file and the unit. The unit
// nearest the origin (the level's seeker) gets the seeker body as its model; the other
// units get hider bodies. "seekerModel": "alternative" adds the alternative seeker model,
// which the unit switches to for good once it becomes a seeker. Radars start switched off:
// they come on when the unit becomes a seeker.
UnitView* BuildUnit(const LevelFile& level, size_t index, Engine::Transform& parent);
// The same with the level's seeker already found (LevelFile::SeekerIndex), for building
// every unit of a level without looking for it again each time.
UnitView* BuildUnit(const LevelFile& level, size_t index, Engine::Transform& parent,
                    size_t seekerIndex);

}  // namespace Game::Level
