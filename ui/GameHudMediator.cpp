/*
 * Runs the clock of a game in two phases. Show tweens the countdown to 0; its completion stamps
 * the start time and subscribes to the timer, and each tick then redraws the time left until it
 * runs out and IsTimeOut is set. Continue re-enters the second phase with a new duration. Coins
 * arrive separately, through the game manager's event.
 */
#include "ui/GameHudMediator.h"

#include "core/Log.h"
#include "core/Timer.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/model/LevelView.h"
#include "units/GameManager.h"
#include "units/player/PlayerController.h"
#include "units/player/PlayerLiveState.h"

namespace Game::UI {
namespace {
constexpr float kMoreTimeSeconds = 10;
}

// obj doesn't own the mediator, so the caller must keep the returned pointer for as long as the
// game needs it.
std::shared_ptr<GameHudMediator> GameHudMediator::Create(bool isHided) {
    auto mediator = std::make_shared<GameHudMediator>(Passkey{}, isHided);
    obj = mediator;
    return mediator;
}

// A mediator dropped while it still counts must leave nothing subscribed behind.
GameHudMediator::~GameHudMediator() {
    Unsubscribe();
}

void GameHudMediator::Show() {
    GameHud& hud = *_view;
    hud.SetTimeToHideLabelText(_isHided ? "Time to Hide" : "Starting in");
    const float delay = _config->GetValue(Config::GameParam::GameStartDelayDuration);
    hud.SetTimeToHide(delay);
    Engine::Ref<GameHud> view = _view;
    // The tween doesn't keep the mediator alive; if the mediator is gone when the countdown ends,
    // the level clock simply doesn't start.
    std::weak_ptr<GameHudMediator> self = weak_from_this();
    Engine::Tweens::To([view] { return view->TimeToHide(); },
                       [view](float v) { view->SetTimeToHide(v); }, 0, delay)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(&hud)
        .OnComplete([self] {
            if (auto mediator = self.lock()) mediator->OnHideTimeCompleted();
        });
    Log::Info("StartTimer");
    // A duration of 0 hides the time-left display until the countdown is over.
    hud.SetTimeLeft(0, 0, _isHided);
    hud.SetCoins(0);
    _gameManager->COINS_COLLECTED.Add(Core::Bind<&GameHudMediator::OnCoinsCollected>(this));
}

void GameHudMediator::OnHideTimeCompleted() {
    _startTime = Engine::Time::time();
    _timer->POST_TICK.Add(Core::Bind<&GameHudMediator::TimerOnPostTick>(this));
}

void GameHudMediator::TimerOnPostTick() {
    // A newer mediator may have taken obj and died; the one still ticking publishes itself again
    // so that it can be found.
    if (obj.expired()) obj = weak_from_this();
    const bool done = _view->SetTimeLeft(_startTime, _levelView->Duration, _isHided);
    if (!done) return;
    // Ends the ticking, so one run of the clock raises the time-out once.
    _timer->POST_TICK.Remove(Core::Bind<&GameHudMediator::TimerOnPostTick>(this));
    Log::Info("Time Complete");
    _gameModel->IsTimeOut = true;
}

void GameHudMediator::OnCoinsCollected(UnitView* unit, int value) {
    Player::PlayerController* player = _gameManager->Player();
    // Other units collect coins too; only those of the player's own unit count here.
    if (!player || !unit || player->View() != unit) return;
    GameHud& hud = *_view;
    hud.SetCoins(hud.Coins() + value);
}

void GameHudMediator::Continue() {
    Log::Info("Continue");
    if (auto live = Player::PlayerLiveState::obj.lock()) live->ReSubscribe();
    _gameModel->IsTimeOut = false;
    // Each tick reads the duration from the level view, so the new value must be stored there, not
    // just drawn.
    _levelView->Duration = kMoreTimeSeconds;
    _view->SetTimeLeft(Engine::Time::time(), kMoreTimeSeconds, true);
    OnHideTimeCompleted();
}

void GameHudMediator::Hide() {
    Log::Info("HideGameHudMediator");
    // Show gave the tween the hud as its target, so this stops a countdown still running.
    if (GameHud* hud = _view.Get()) Engine::Tweens::Kill(hud);
    Unsubscribe();
}

// Called by both Hide and the destructor, hence the checks for services that are not there.
void GameHudMediator::Unsubscribe() {
    if (GameManager* manager = _gameManager.Get())
        manager->COINS_COLLECTED.Remove(Core::Bind<&GameHudMediator::OnCoinsCollected>(this));
    if (Core::Timer* timer = _timer.Get())
        timer->POST_TICK.Remove(Core::Bind<&GameHudMediator::TimerOnPostTick>(this));
}

void GameHudMediator::DeclareInjections(Injection::FieldList& f) {
    f(_config, _timer, _levelView, _gameModel, _gameManager);
}

}  // namespace Game::UI
