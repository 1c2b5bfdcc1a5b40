/*
 * Runs a game in which the player hides. Initialize creates the computer hiders and the player at
 * once, attaches the HUD mediators and starts the per-second check. That check brings in the
 * seeker after the start delay and later ends the game, attaching the end screen with the result.
 * Refresh resumes the check after such an end, using the same units and mediators.
 */
#include "game/states/GamePlayHideState.h"

#include "core/Log.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "ui/EndGameHudMediator.h"
#include "ui/GameHudMediator.h"
#include "ui/RadarHudMediator.h"
#include "ui/UnitsHolderHudMediator.h"
#include "units/CameraFollower.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/player/PlayerController.h"
#include "world/HearStepsManager.h"

namespace Game::States {
namespace {
constexpr size_t kSeeker = 0;
constexpr size_t kPlayer = 1;
}  // namespace

GamePlayHideState::~GamePlayHideState() {
    // A newer hide game may have set obj before this one is destroyed; the comparison keeps its
    // pointer from being cleared.
    if (obj == this) obj = nullptr;
}

void GamePlayHideState::Initialize() {
    obj = this;
    BaseGamePlayState::Initialize();
    const LevelView& level = *_levelView;
    UnitView& player = Unit(kPlayer);
    // With five units, 2, 3 and 4 become computer hiders here, while unit 0 waits for the start
    // delay.
    for (size_t i = kPlayer + 1; i < level.Units.size(); ++i)
        _gameManager->CreateEnemy(Unit(i), true);
    _gameManager->CreatePlayer(player, true);
    _gameView->CameraFollower->SetTarget(&player.GetGameObject());
    Log::Info("InitializeMediator");
    GameView& view = *_gameView;
    AddMediator<UI::GameHud>(UI::GameHudMediator::Create(true), view.GameHud.Get());
    AddMediator<UI::UnitsHolderHud>(std::make_shared<UI::UnitsHolderHudMediator>(true),
                                    view.UnitsHolderHud.Get());
    AddMediator<UI::GameHud>(std::make_shared<UI::RadarHudMediator>(), view.GameHud.Get());
    // The player hides: the seeker hears the steps, nobody sees marks of them.
    AddMediator<LevelView>(std::make_shared<HearStepsManager>(false), _levelView.Get());
    SubscribeOneSecondTick();
}

void GamePlayHideState::TimerOnONE_SECOND_TICK() {
    if (StartDelayPassed()) {
        _gameManager->CreateEnemy(Unit(kSeeker), false);
        StartedNow();
    }
    UnitView& player = Unit(kPlayer);
    // The game goes on while the player is free and time remains. If both end conditions hold at
    // the same tick the game is lost, since the result below depends on IsDied alone.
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
    // Once the seeker has started, _startTime stays at the largest float, so resuming does not
    // create a second one. IsTimeOut is not reset here: while it is still true, the next tick ends
    // the game again.
    SubscribeOneSecondTick();
    Log::Info("rescue123");
    _gameManager->MyRescue(Unit(kPlayer));
}

void GamePlayHideState::Dispose() {
    BaseGamePlayState::Dispose();
}

}  // namespace Game::States
