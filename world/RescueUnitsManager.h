#pragma once
// The rescue rule, on every other frame in the late phase: a living hider touching a caught
// unit frees it, earns the coins of a rescue and makes a sound at the cage; that unit then
// waits a reload time before it can be rescued again. The player's own caught hider is not
// freed by a touch, but the touch still pays, sounds and starts the wait.

#include <cstdint>
#include <vector>

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "game/model/LevelView.h"
#include "world/UnitBodies.h"

namespace Game {
class GameManager;
}
namespace Game::Core {
class Timer;
}
namespace Game::Config {
class GameConfig;
}

namespace Game {

class RescueUnitsManager final : public Core::UI::Mediator<LevelView> {
  public:
    ~RescueUnitsManager() override;

    // Game time of each unit's latest rescue (by LevelView.Units index); 0 = never.
    const std::vector<float>& LastRescueTimes() const { return _lastRescueTime; }

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    void TimerOnPOST_TICK();
    void Unsubscribe();

    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<GameManager> _gameManager;
    Injection::Inject<Config::GameConfig> _config;
    std::vector<float> _lastRescueTime;
    uint32_t _victimLayerMask = 0;
    UnitBodies _bodies;
};

}  // namespace Game
