#pragma once
// The component on a level scene's first root object: the level's units, coins and doors
// and its play time. It also sends a level scene started on its own to the shell scene
// (that creation step is level loading: game/level/LevelView.cpp).

#include <vector>

#include "engine/Component.h"

namespace Game {

class UnitView;
class CoinView;
class DoorView;

class LevelView final : public Engine::Script {
  public:
    static constexpr const char* kSecondsSceneKey = "SecondsScene";

    // Filled when the view is created; the unit nearest the origin is at index 0.
    std::vector<Engine::Ref<UnitView>> Units;
    std::vector<Engine::Ref<CoinView>> Coins;
    std::vector<Engine::Ref<DoorView>> Doors;
    float Duration = 60;

  protected:
    void Awake() override;
};

}  // namespace Game
