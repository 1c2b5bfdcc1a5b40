/*
 * Runs the end screen from outcome to exit. Create publishes the mediator, and Show fills the
 * screen and connects the buttons. Both buttons end in OnRestartClicked, which after a win goes
 * through NextLevel to store progress and switch to the unload state, and after a loss hands over
 * to the menu panel switcher. The home button only raises the level menu's flag first.
 */
#include "ui/EndGameHudMediator.h"

#include <stdexcept>

#include "ads/AdsController.h"
#include "core/Log.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "game/model/GameModel.h"
#include "game/model/GameView.h"
#include "game/states/GameState.h"
#include "game/states/GameUnloadState.h"
#include "shell/LevelManager.h"
#include "shell/MoreTime.h"
#include "shell/MyGameManager.h"
#include "shell/MyReferenceMenu.h"
#include "ui/GameHud.h"

namespace Game::UI {
namespace {
// Preferences key of the highest level reached; NextLevel raises it and does not lower it.
constexpr const char* kLastOpenKey = "LastOpen";

// Turns an unset reference into an exception that names the missing object, so callers can use the
// result without a null check.
template <class T>
T& Published(const Engine::Ref<T>& obj, const char* what) {
    if (T* found = obj.Get()) return *found;
    throw std::runtime_error(std::string("EndGameHudMediator: no ") + what + " in the shell scene");
}

// Without a game manager, the texts of the hide game are used.
const char* Headline(bool isWin) {
    const MyGameManager* modes = MyGameManager::obj.Get();
    const bool seeking = modes && modes->enummMode == MyGameManager::EnumMode::seek;
    if (seeking) return isWin ? "All found!" : "Time's up!";
    return isWin ? "You win" : "Caught!";
}
}  // namespace

// obj is weak, so the caller must keep the returned pointer or the mediator dies at once.
// make_shared is also what lets weak_from_this work in RefreshSubscription.
std::shared_ptr<EndGameHudMediator> EndGameHudMediator::Create(bool isWin) {
    auto mediator = std::make_shared<EndGameHudMediator>(Passkey{}, isWin);
    obj = mediator;
    if (GameView* view = GameView::obj.Get())
        if (Engine::GameObject* moreTime = view->btnMoreTime.Get()) moreTime->SetActive(!isWin);
    return mediator;
}

void EndGameHudMediator::Show() {
    if (_isWin) Published(AdsController::obj, "advertisement controller").ShowInterstitial();
    Log::Info(std::string("end show ") + (_isWin ? "True" : "False"));
    EndGameHud& hud = *_view;
    hud.GetGameObject().SetActive(true);
    hud.SetRestartLabel(_isWin ? "Next" : "Restart");
    const GameView* view = GameView::obj.Get();
    const GameHud* gameHud = view ? view->GameHud.Get() : nullptr;
    // The coins are read from the in-game panel, which holds the running count; without that panel
    // the screen shows 0.
    hud.SetOutcome(Headline(_isWin), gameHud ? gameHud->Coins() : 0);
    Engine::Audio::Play(_isWin ? "win" : "lose");
    RefreshSubscription();
}

void EndGameHudMediator::RefreshSubscription() {
    // A mediator already taken down has no screen to connect.
    if (!_view) return;
    // Old listeners go first, so calling this repeatedly doesn't stack them and run one click
    // twice.
    RemoveButtonListeners();
    EndGameHud& hud = *_view;
    // A weak pointer keeps the button from owning the mediator; a click after the mediator is gone
    // does nothing.
    std::weak_ptr<EndGameHudMediator> self = weak_from_this();
    hud.BtnRestart->onClick.AddListener([self] {
        if (auto mediator = self.lock()) mediator->OnRestartClicked();
    });
    hud.BtnHome->onClick.AddListener([self] {
        if (auto mediator = self.lock()) mediator->OnHome();
    });
}

void EndGameHudMediator::Hide() {
    if (EndGameHud* hud = _view.Get()) hud->GetGameObject().SetActive(false);
    RemoveButtonListeners();
}

void EndGameHudMediator::RemoveButtonListeners() {
    EndGameHud* hud = _view.Get();
    if (!hud) return;
    if (auto* button = hud->BtnRestart.Get()) button->onClick.RemoveAllListeners();
    if (auto* button = hud->BtnHome.Get()) button->onClick.RemoveAllListeners();
}

// Takes the same route as the main button, so going home after a win also advances the level. The
// flag must be set before that route starts.
void EndGameHudMediator::OnHome() {
    RemoveButtonListeners();
    Log::Info("OnHome");
    Published(LevelManager::obj, "level-selection menu").showMenu = true;
    OnRestartClicked();
}

void EndGameHudMediator::OnRestartClicked() {
    RemoveButtonListeners();
    if (MoreTime* moreTime = MoreTime::obj.Get()) {
        if (Engine::ui::Button* button = moreTime->button.Get()) button->SetInteractable(true);
    } else {
        Log::Info("Null");
    }
    if (_isWin) {
        NextLevel(true);
    } else {
        Published(MyReferenceMenu::obj, "menu panel switcher").RestartLoseStart();
    }
}

// With isWin false the level is saved unchanged.
void EndGameHudMediator::NextLevel(bool isWin) {
    Log::Info("RefreshNextLevel");
    Published(LevelManager::obj, "level-selection menu").Refresh();
    GameModel& model = *_gameModel;
    if (isWin) {
        // Winning level 4 with 4 stored makes both 5; replaying level 2 with 5 stored moves the
        // level to 3 and leaves the 5.
        model.Level = model.Level + 1;
        if (Engine::Preferences::GetInt(kLastOpenKey) < model.Level)
            Engine::Preferences::SetInt(kLastOpenKey, model.Level);
    }
    // With 10 scenes in the build, winning level 9 makes the level 10, which meets the check
    // below.
    model.Save();
    // Past the last level play starts again from level 1; the highest opened level stays.
    if (model.Level >= Engine::SceneManager::SceneCountInBuildSettings()) model.Remove();
    _gameStateManager->SwitchToState(std::make_shared<States::GameUnloadState>());
}

void EndGameHudMediator::DeclareInjections(Injection::FieldList& f) {
    f(_gameModel, _gameStateManager);
}

}  // namespace Game::UI
