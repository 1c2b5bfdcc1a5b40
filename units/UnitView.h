#pragma once
// A unit of a level (a hider or a seeker). Its animation, hider/seeker switch, radars and
// outline join with the units' own features; the level loader fills what exists.

#include <string>

#include "engine/Json.h"
#include "units/BaseUnitView.h"

namespace Game {

class UnitView final : public BaseUnitView {
public:
    // The behaviour graph this unit runs when computer-driven, and the level's overrides.
    std::string BehaviourGraph;
    Engine::Json GraphSettings;
};

}  // namespace Game
