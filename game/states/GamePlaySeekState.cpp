/*
 * Runs a game in which the player seeks. Initialize takes the stick away, creates the computer
 * hiders and points the camera at the outlined seeker, which has no controller yet. The per-second
 * check first waits out the start delay, then releases the player and makes the hiders invisible;
 * it ends the game when no enemies are left or the time is out. Both that check and Dispose rely
 * on the game manager's current enemies and player, so the base class disposes it last.
 */
#include "game/states/GamePlaySeekState.h"

#include "core/Log.h"
#include "engine/GameObject.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/model/LevelView.h"
#include "ui/EndGameHudMediator.h"
#include "ui/GameHud.h"
#include "ui/GameHudMediator.h"
#include "ui/UnitsHolderHudMediator.h"
#include "units/CameraFollower.h"
#include "units/GameManager.h"
#include "units/Joystick.h"
#include "units/UnitView.h"
#include "units/player/PlayerController.h"
#include "world/HearStepsManager.h"

namespace Game::States {
namespace {
constexpr size_t kSeeker = 0;
}

GamePlaySeekState::~GamePlaySeekState() {
    // Cleared only if it still points here, so that destroying an old game does not wipe the
    // pointer of a newer one.
    if (obj == this) obj = nullptr;
}

void GamePlaySeekState::Initialize() {
    obj = this;
    BaseGamePlayState::Initialize();
    // The seeker stays where it is while the hiders hide.
    SetJoystickActive(false);
    const LevelView& level = *_levelView;
    // Unit 0 is left out: with four units, 1, 2 and 3 become hiders. An empty reference among them
    // makes Unit throw.
    for (size_t i = kSeeker + 1; i < level.Units.size(); ++i)
        _gameManager->CreateEnemy(Unit(i), true);
    UnitView& seeker = Unit(kSeeker);
    GameView& view = *_gameView;
    view.CameraFollower->SetTarget(&seeker.GetGameObject());
    seeker.SetOutline(view.OutlineMaterials);
    Log::Info("InitializeMediator111");
    AddMediator<UI::GameHud>(UI::GameHudMediator::Create(false), view.GameHud.Get());
    AddMediator<UI::UnitsHolderHud>(std::make_shared<UI::UnitsHolderHudMediator>(false),
                                    view.UnitsHolderHud.Get());
    // The player seeks: footstep marks show where the unseen hiders set off. A seek game has
    // no radar icon.
    AddMediator<LevelView>(std::make_shared<HearStepsManager>(true), _levelView.Get());
    SubscribeOneSecondTick();
}

void GamePlaySeekState::TimerOnONE_SECOND_TICK() {
    if (StartDelayPassed()) {
        _gameView->CameraFollower->ZoomTo(_config->GetValue(Config::GameParam::CameraGameZoom), 1);
        _gameManager->CreatePlayer(Unit(kSeeker), false);
        SetJoystickActive(true);
        // Without this the block would run again at each tick and create another player controller
        // for the seeker.
        StartedNow();
        const LevelView& level = *_levelView;
        // Reads the reference directly instead of through Unit, so a hider that has gone since
        // Initialize is skipped and does not raise an error.
        for (size_t i = kSeeker + 1; i < level.Units.size(); ++i)
            if (UnitView* hider = level.Units[i].Get()) hider->SetIsVissible(false);
    }
    // Runs in the start tick too, so a level without hiders ends at the first check.
    if (!_gameModel->IsTimeOut && _gameManager->EnemiesCount() > 0) return;

    UnsubscribeOneSecondTick();
    // A game over before its start delay has no player yet.
    if (Player::PlayerController* controller = _gameManager->Player()) {
        Unit(kSeeker).Idle();
        controller->Dispose();
    }
    SetGameHudActive(false);
    // The count decides, not the clock: with no enemies left the game is won even if the time ran
    // out in the same tick, while one remaining enemy at time-out means a loss.
    const bool won = _gameManager->EnemiesCount() <= 0;
    AddMediator<UI::EndGameHud>(UI::EndGameHudMediator::Create(won), _gameView->EndGameHud.Get());
}

void GamePlaySeekState::Refresh() {
    // Only the check is resumed. It ends the game again at the next tick if IsTimeOut is still
    // true or no enemies are left.
    SubscribeOneSecondTick();
}

void GamePlaySeekState::Dispose() {
    BaseGamePlayState::Dispose();
    // A game left before its start delay had passed must not leave the next one stickless.
    SetJoystickActive(true);
}

void GamePlaySeekState::SetJoystickActive(bool active) const {
    // Dispose comes through here as well, so each reference on the way to the stick is tested and
    // a missing one makes the call do nothing.
    GameView* view = _gameView.Get();
    if (!view) return;
    if (UI::GameHud* hud = view->GameHud.Get())
        if (Joystick* joystick = hud->Joystick.Get()) joystick->GetGameObject().SetActive(active);
}

}  // namespace Game::States
