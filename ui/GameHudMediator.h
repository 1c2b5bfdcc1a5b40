#pragma once
// Drives the game HUD through one game: the countdown of the start delay, then the time
// left of the level, which marks the game as timed out when it runs out, and the coins the
// player collects.

#include <memory>

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "ui/GameHud.h"

namespace Game {
class GameManager;
class GameModel;
class LevelView;
class UnitView;
}  // namespace Game
namespace Game::Core {
class Timer;
}
namespace Game::Config {
class GameConfig;
}

namespace Game::UI {

class GameHudMediator final : public Core::UI::Mediator<GameHud>,
                              public std::enable_shared_from_this<GameHudMediator> {
    struct Passkey {};

  public:
    // The mediator of the current game (the more-time reward continues it through this);
    // empty once that mediator is gone.
    static inline std::weak_ptr<GameHudMediator> obj;

    // A new mediator, published as obj: isHided is true when the player hides.
    static std::shared_ptr<GameHudMediator> Create(bool isHided);
    GameHudMediator(Passkey, bool isHided) : _isHided(isHided) {}
    ~GameHudMediator() override;

    // Ten more seconds after a time-out.
    void Continue();

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    void OnHideTimeCompleted();
    void TimerOnPostTick();
    void OnCoinsCollected(UnitView* unit, int value);
    void Unsubscribe();

    Injection::Inject<Config::GameConfig> _config;
    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<LevelView> _levelView;
    Injection::Inject<GameModel> _gameModel;
    Injection::Inject<GameManager> _gameManager;
    bool _isHided;
    float _startTime = 0;
};

}  // namespace Game::UI
