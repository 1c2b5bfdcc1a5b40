#pragma once
// What both play states share: the injected services, the start time of the game, and the
// mediators that make up a running game, taken down in attachment order when it is left.

#include <memory>
#include <vector>

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/ui/Mediator.h"
#include "game/states/GameState.h"

namespace Game {
class GameManager;
class GameModel;
class GameView;
class LevelView;
class UnitView;
}  // namespace Game
namespace Game::Core {
class Timer;
}
namespace Game::Config {
class GameConfig;
}

namespace Game::States {

class BaseGamePlayState : public GameState {
  public:
    // Back to the per-second check after the game had ended (the more-time reward).
    virtual void Refresh() = 0;
    void DeclareInjections(Injection::FieldList& f) override;

    // The attached mediators, in attachment order.
    const std::vector<std::shared_ptr<Core::UI::Mediator<>>>& Mediators() const {
        return _mediators;
    }
    // When the start delay ends (game time); the largest float once the game has started.
    float StartTime() const { return _startTime; }

  protected:
    void Initialize() override;
    void Dispose() override;

    // Injects the mediator, attaches it to `hud` (which shows it) and keeps it.
    template <class T>
    void AddMediator(std::shared_ptr<Core::UI::Mediator<T>> mediator, T* hud) {
        _injector->Inject(static_cast<Injection::Injectable&>(*mediator));
        _mediators.push_back(mediator);
        mediator->Mediate(hud);
    }
    // The per-second check of the derived state.
    virtual void TimerOnONE_SECOND_TICK() = 0;
    void SubscribeOneSecondTick();
    void UnsubscribeOneSecondTick();
    bool StartDelayPassed() const;
    void StartedNow();
    // A unit of the level by its role index; a located error when the level lacks it.
    UnitView& Unit(size_t index) const;
    void SetGameHudActive(bool active) const;

    Injection::Inject<GameManager> _gameManager;
    Injection::Inject<LevelView> _levelView;
    Injection::Inject<GameView> _gameView;
    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<GameStateManager> _gameStateManager;
    Injection::Inject<GameModel> _gameModel;
    Injection::Inject<Injection::Injector> _injector;
    Injection::Inject<Config::GameConfig> _config;

  private:
    void OnOneSecondTick() { TimerOnONE_SECOND_TICK(); }

    std::vector<std::shared_ptr<Core::UI::Mediator<>>> _mediators;

  protected:
    float _startTime = 0;
};

}  // namespace Game::States
