#pragma once
// Turns movement into sound: a hider that starts to walk, or pushes a door, raises
// UNIT_SOUND where it stands, which the computer seekers hear. With effects on (a seek game)
// every unit but the player's leaves a footstep mark where it starts to walk. Walking is
// looked at only once the player's unit has a controller (a seek game's seeker gets one
// after the start delay); door pushes count from the start.

#include <vector>

#include "core/injection/Inject.h"
#include "core/ui/Mediator.h"
#include "engine/ParticleSystem.h"
#include "game/model/LevelView.h"
#include "units/AnimationType.h"

namespace Engine {
class Collider;
}
namespace Game {
class GameManager;
class GameView;
}  // namespace Game
namespace Game::Core {
class Timer;
}

namespace Game {

class HearStepsManager final : public Core::UI::Mediator<LevelView> {
  public:
    explicit HearStepsManager(bool isShowEffects);
    ~HearStepsManager() override;

    // The footstep effects now playing, oldest first.
    const std::vector<Engine::Ref<Engine::ParticleSystem>>& Effects() const { return _effects; }

    void DeclareInjections(Injection::FieldList& f) override;

  protected:
    void Show() override;
    void Hide() override;

  private:
    void TimerOnPostTick();
    void CreateEffect(UnitView& unit);
    void OnDoorPushed(Engine::Collider* collider);
    void Unsubscribe();

    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<GameView> _gameView;
    Injection::Inject<GameManager> _gameManager;
    Injection::Inject<LevelView> _levelView;
    bool _isShowEffects;
    std::vector<Engine::Ref<Engine::ParticleSystem>> _effects;
    // What each unit of the level showed in the previous run.
    std::vector<AnimationType> _animations;
};

}  // namespace Game
