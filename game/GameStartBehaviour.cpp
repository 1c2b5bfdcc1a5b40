/*
 * Boots the game logic and then steps its timer frame by frame. Start fills one root context with
 * the manager, the state machine, an injector, the components of its own object and the timer,
 * then enters the first state. Update and LateUpdate run the timer's two phases, and both pause
 * while time is held.
 */
#include "game/GameStartBehaviour.h"

#include "core/Log.h"
#include "core/Timer.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "game/states/GameInitializeState.h"
#include "game/states/GameState.h"
#include "units/GameManager.h"

namespace Game {

void GameStartBehaviour::Start() {
    Game::Log::Info("GameStartBehaviour");
    obj = this;
    _timer = std::make_shared<Core::Timer>();
    Engine::Application::SetTargetFrameRate(60);
    Engine::Application::SetVSyncCount(0);
    Engine::Application::SetRunInBackground(true);
    _rootContext = std::make_shared<Injection::Context>();
    gameStatManager = std::make_shared<States::GameStateManager>();
    _rootContext->Install(std::make_shared<GameManager>(), gameStatManager,
                          std::make_shared<Injection::Injector>(*_rootContext));
    for (Engine::Component* component : GetGameObject().Components())
        _rootContext->InstallComponent(component);
    _rootContext->Install(_timer);
    _rootContext->ApplyInstall();
    _rootContext->Get<States::GameStateManager>()->SwitchToState<States::GameInitializeState>();
    // Set last, so Context() stays null until the first state has been entered;
    // TryStartComputerRun relies on that to tell whether start-up is done.
    _contextProperty = _rootContext.get();
}

void GameStartBehaviour::Update() {
    // Read before the hold test below, so the key works even while the game is held.
    if (Engine::Input::GetKeyDown(Engine::KeyCode::U)) {
        Game::Log::Info("New timer");
        RefreshTest();
    }
    // A game held still (an advertisement over it, the level window open) does not step
    // either: nothing is caught, counted or ended under a cover the player cannot see past.
    if (Engine::Time::IsHeld()) return;
    _timer->Update();
}

void GameStartBehaviour::LateUpdate() {
    if (Engine::Time::IsHeld()) return;
    _timer->PostTick();
}

void GameStartBehaviour::RefreshTest() {
    Game::Log::Info("Refresh");
    _timer->SetTime(40);
    _contextProperty->Install(_timer);
}

}  // namespace Game
