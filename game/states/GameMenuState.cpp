/*
 * Shows the menu over the loaded level and starts the chosen kind of game. Initialize resets the
 * camera, swaps the game HUD for the menu panel and connects the two buttons. A press records the
 * mode in MyGameManager, sets the time scale and camera zoom, and switches to the matching play
 * state; Dispose hides the panel and disconnects the buttons.
 */
#include "game/states/GameMenuState.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/config/GameConfig.h"
#include "game/model/GameView.h"
#include "game/states/GamePlayHideState.h"
#include "game/states/GamePlaySeekState.h"
#include "shell/MenuHud.h"
#include "shell/MyGameManager.h"
#include "ui/GameHud.h"
#include "units/CameraFollower.h"

namespace Game::States {

using Config::GameParam;

void GameMenuState::Initialize() {
    GameView& view = *_gameView;
    view.CameraFollower->ResetToDefaultPosition();
    view.CameraFollower->ZoomTo(_gameConfig->GetValue(GameParam::CameraMenuZoom), 0);
    view.GameHud->GetGameObject().SetActive(false);
    view.MenuHud->GetGameObject().SetActive(true);
    view.MenuHud->BtnHide->onClick.AddListener([this] { OnBtnHideClicked(); });
    view.MenuHud->BtnSeek->onClick.AddListener([this] { OnBtnSeekClicked(); });
    // Scene 0 is the shell and the level is loaded on top of it, so index 1 is the level.
    view.MenuHud->TxtLevelName->SetText(Engine::SceneManager::GetSceneAt(1).Name());
}

void GameMenuState::OnBtnHideClicked() {
    MyGameManager::obj->enummMode = MyGameManager::EnumMode::Hide;
    Engine::Time::SetTimeScale(1);
    _gameView->CameraFollower->ZoomTo(_gameConfig->GetValue(GameParam::CameraGameZoom), 1);
    _gameStateManager->SwitchToState<GamePlayHideState>();
}

void GameMenuState::OnBtnSeekClicked() {
    MyGameManager::obj->enummMode = MyGameManager::EnumMode::seek;
    Engine::Time::SetTimeScale(1);
    // This zoom holds for the start delay; GamePlaySeekState changes to CameraGameZoom when the
    // player's seeker is released.
    _gameView->CameraFollower->ZoomTo(_gameConfig->GetValue(GameParam::CameraSeekZoom), 1);
    _gameStateManager->SwitchToState<GamePlaySeekState>();
}

void GameMenuState::Dispose() {
    GameView& view = *_gameView;
    view.MenuHud->GetGameObject().SetActive(false);
    // The handlers capture this state, and Initialize adds new ones on each visit, so leaving them
    // would make one press run several. The call clears every listener on the button, including
    // those added elsewhere.
    view.MenuHud->BtnHide->onClick.RemoveAllListeners();
    view.MenuHud->BtnSeek->onClick.RemoveAllListeners();
}

void GameMenuState::DeclareInjections(Injection::FieldList& f) {
    f(_gameView, _gameStateManager, _gameConfig);
}

}  // namespace Game::States
