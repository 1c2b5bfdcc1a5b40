#pragma once
// The player's unit while it lives: every frame it catches what a seeker sees, then turns
// towards the stick's direction and walks, slower the further it has still to turn.

#include <memory>

#include "core/injection/Inject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "units/player/PlayerState.h"

namespace Game {
class GameManager;
class GameView;
class Joystick;
}  // namespace Game
namespace Game::Core {
class Timer;
}
namespace Game::Config {
class GameConfig;
}

namespace Game::Player {

class PlayerController;

class PlayerLiveState final : public PlayerState,
                              public std::enable_shared_from_this<PlayerLiveState> {
  public:
    // The most recently created or initialised live state (the HUD resumes the player
    // through it); empty once that state is gone.
    static inline std::weak_ptr<PlayerLiveState> obj;

    // A new live state, published as obj.
    static std::shared_ptr<PlayerLiveState> Create();
    ~PlayerLiveState() override;

    void Initialize() override;
    // Safe to repeat: a second call only clears the stick's IsTouched again.
    void Dispose() override;
    // Steering again after a Dispose, without a new Initialize.
    void ReSubscribe();

    void DeclareInjections(Injection::FieldList& f) override;

  private:
    struct Passkey {};

  public:
    explicit PlayerLiveState(Passkey) {}

  private:
    void TimerOnTICK();

    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<GameView> _view;
    Injection::Inject<PlayerController> _playerController;
    Injection::Inject<Config::GameConfig> _config;
    Injection::Inject<GameManager> _gameManager;
    Engine::Ref<Joystick> _joystick;
    Engine::Ref<Engine::Transform> _transform;
};

}  // namespace Game::Player
