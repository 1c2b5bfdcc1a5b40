/*
 * Sets up and takes down what hide and seek games have in common. Initialize shows the game HUD,
 * fixes the end of the start delay and attaches the world managers; a derived state calls it
 * first, then adds its own mediators and subscribes to the timer. Each tick reaches the derived
 * state through OnOneSecondTick. Dispose undoes all of this and ends with the game manager.
 */
#include "game/states/BaseGamePlayState.h"

#include <limits>
#include <stdexcept>
#include <string>

#include "core/Timer.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "ui/GameHud.h"
#include "units/CameraFollower.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "world/CagesManager.h"
#include "world/CoinsManager.h"
#include "world/RescueUnitsManager.h"

namespace Game::States {

void BaseGamePlayState::Initialize() {
    SetGameHudActive(true);
    // With a game time of 12 and a delay of 3 this gives 15, and StartDelayPassed turns true at
    // the first check after 15.
    _startTime =
        Engine::Time::time() + _config->GetValue(Config::GameParam::GameStartDelayDuration);
    AddMediator<GameView>(std::make_shared<CagesManager>(), _gameView.Get());
    AddMediator<LevelView>(std::make_shared<RescueUnitsManager>(), _levelView.Get());
    AddMediator<LevelView>(std::make_shared<CoinsManager>(), _levelView.Get());
}

void BaseGamePlayState::Dispose() {
    SetGameHudActive(false);
    // Moved out first: a mediator's Hide may lead back here.
    std::vector<std::shared_ptr<Core::UI::Mediator<>>> mediators;
    mediators.swap(_mediators);
    for (const auto& mediator : mediators)
        mediator->Unmediate();
    if (GameView* view = _gameView.Get())
        if (CameraFollower* follower = view->CameraFollower.Get()) follower->SetTarget(nullptr);
    UnsubscribeOneSecondTick();
    if (GameManager* manager = _gameManager.Get()) manager->Dispose();
}

void BaseGamePlayState::SubscribeOneSecondTick() {
    _timer->ONE_SECOND_TICK.Add(Core::Bind<&BaseGamePlayState::OnOneSecondTick>(this));
}

void BaseGamePlayState::UnsubscribeOneSecondTick() {
    // Dispose calls this even when the end of the game has already unsubscribed, so Remove can run
    // for a handler that is no longer there. A missing timer is skipped.
    if (Core::Timer* timer = _timer.Get())
        timer->ONE_SECOND_TICK.Remove(Core::Bind<&BaseGamePlayState::OnOneSecondTick>(this));
}

bool BaseGamePlayState::StartDelayPassed() const {
    return Engine::Time::time() > _startTime;
}

void BaseGamePlayState::StartedNow() {
    // No game time exceeds the largest float, so StartDelayPassed stays false from here on and the
    // derived state's start step is not repeated at the next tick.
    _startTime = std::numeric_limits<float>::max();
}

UnitView& BaseGamePlayState::Unit(size_t index) const {
    const LevelView& level = *_levelView;
    // Both the range and the reference are checked: in a level with two units, index 2 throws, and
    // so does index 1 when its reference is empty.
    if (index >= level.Units.size() || !level.Units[index])
        throw std::runtime_error("the level has no unit " + std::to_string(index) + " (it has " +
                                 std::to_string(level.Units.size()) +
                                 "): a game needs the seeker at index 0 and, to hide, a hider "
                                 "at index 1");
    return *level.Units[index];
}

void BaseGamePlayState::SetGameHudActive(bool active) const {
    if (GameView* view = _gameView.Get())
        if (UI::GameHud* hud = view->GameHud.Get()) hud->GetGameObject().SetActive(active);
}

void BaseGamePlayState::DeclareInjections(Injection::FieldList& f) {
    f(_gameManager, _levelView, _gameView, _timer, _gameStateManager, _gameModel, _injector,
      _config);
}

}  // namespace Game::States
