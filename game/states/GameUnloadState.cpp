#include "game/states/GameUnloadState.h"

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/states/GameLoadState.h"

namespace Game::States {

void GameUnloadState::Initialize() {
    Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneAt(0));
    _unloadedToken = Engine::SceneManager::AddSceneUnloaded([this](Engine::Scene& s) { OnSceneUnloaded(s); });
    Engine::SceneManager::UnloadSceneAsync(Engine::SceneManager::GetSceneAt(1));
}

void GameUnloadState::OnSceneUnloaded(Engine::Scene&) { _gameStateManager->SwitchToState<GameLoadState>(); }

void GameUnloadState::Dispose() {
    if (_unloadedToken) Engine::SceneManager::RemoveSceneUnloaded(_unloadedToken);
    _unloadedToken = 0;
}

void GameUnloadState::DeclareInjections(Injection::FieldList& f) { f(_gameStateManager); }

}  // namespace Game::States
