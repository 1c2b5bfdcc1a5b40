#pragma once
// Collects the level's coins in the late phase of every frame: the first unit found within
// the coin radius takes the coin, which shakes, shrinks and sparks (an effect from the shell's
// spark pool). The coins go to COINS_COLLECTED; a hider's collection also makes a sound at
// the coin, which the seekers hear.

#include <vector>

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "engine/ParticleSystem.h"
#include "game/model/LevelView.h"
#include "world/UnitBodies.h"

namespace Game {
class GameManager;
class GameView;
}  // namespace Game
namespace Game::Core {
class Timer;
}
namespace Game::Config {
class GameConfig;
}

namespace Game {

class CoinsManager final : public Core::UI::Mediator<LevelView> {
  public:
    ~CoinsManager() override;

    // The spark effects now playing, oldest first.
    const std::vector<Engine::Ref<Engine::ParticleSystem>>& Effects() const { return _effects; }

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    void TimerOnPOST_TICK();
    void Collect(CoinView& coin, UnitView& unit);
    void Unsubscribe();

    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<Config::GameConfig> _config;
    Injection::Inject<GameManager> _gameManager;
    Injection::Inject<GameView> _gameView;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _effects;
    // Where the units are this frame, so that a coin with nobody near asks no query.
    UnitBodies _bodies;
};

}  // namespace Game
