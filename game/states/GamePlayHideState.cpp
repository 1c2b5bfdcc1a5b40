#include "game/states/GamePlayHideState.h"

#include "core/Log.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "ui/EndGameHudMediator.h"
#include "ui/GameHudMediator.h"
#include "units/CameraFollower.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/player/PlayerController.h"

namespace Game::States {
namespace {
constexpr size_t kSeeker = 0;
constexpr size_t kPlayer = 1;
}  // namespace

GamePlayHideState::~GamePlayHideState() {
    if (obj == this) obj = nullptr;
}

void GamePlayHideState::Initialize() {
    obj = this;
    BaseGamePlayState::Initialize();
    const LevelView& level = *_levelView;
    UnitView& player = Unit(kPlayer);
    for (size_t i = kPlayer + 1; i < level.Units.size(); ++i)
        _gameManager->CreateEnemy(Unit(i), true);
    _gameManager->CreatePlayer(player, true);
    _gameView->CameraFollower->SetTarget(&player.GetGameObject());
    Log::Info("InitializeMediator");
    GameView& view = *_gameView;
    AddMediator<UI::GameHud>(UI::GameHudMediator::Create(true), view.GameHud.Get());
    // Then, in this order as they join the game: the units holder (hiding) on the
    // UnitsHolderHud, the seeker's radar icon on the GameHud, and the hearing of steps
    // (effects not shown) on the LevelView.
    SubscribeOneSecondTick();
}

void GamePlayHideState::TimerOnONE_SECOND_TICK() {
    if (StartDelayPassed()) {
        _gameManager->CreateEnemy(Unit(kSeeker), false);
        StartedNow();
    }
    UnitView& player = Unit(kPlayer);
    if (!player.IsDied() && !_gameModel->IsTimeOut) return;

    UnsubscribeOneSecondTick();
    SetGameHudActive(false);
    const bool won = !player.IsDied();
    if (won) {
        player.Idle();
        if (Player::PlayerController* controller = _gameManager->Player()) controller->Dispose();
    }
    AddMediator<UI::EndGameHud>(UI::EndGameHudMediator::Create(won), _gameView->EndGameHud.Get());
}

void GamePlayHideState::Refresh() {
    SubscribeOneSecondTick();
    Log::Info("rescue123");
    _gameManager->MyRescue(Unit(kPlayer));
}

void GamePlayHideState::Dispose() {
    BaseGamePlayState::Dispose();
}

}  // namespace Game::States
