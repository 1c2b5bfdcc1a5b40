#include "game/states/GameUnloadState.h"

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/states/GameLoadState.h"
#include "units/GameManager.h"

namespace Game::States {

void GameUnloadState::Initialize() {
    // Left registered, they would run on against destroyed units every frame after.
    _gameManager->Dispose();
    Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneAt(0));
    _unloadedToken =
        Engine::SceneManager::AddSceneUnloaded([this](Engine::Scene& s) { OnSceneUnloaded(s); });
    if (Engine::SceneManager::SceneCount() > 1) {
        Engine::SceneManager::UnloadSceneAsync(Engine::SceneManager::GetSceneAt(1));
        return;
    }
    // A level chosen while the previous one is still on its way: unloading nothing would leave
    // the game stuck here, so that level is unloaded as soon as it arrives.
    _loadedToken = Engine::SceneManager::AddSceneLoaded(
        [this](Engine::Scene& s, Engine::LoadSceneMode) { OnSceneLoaded(s); });
}

void GameUnloadState::OnSceneLoaded(Engine::Scene& scene) {
    Engine::SceneManager::RemoveSceneLoaded(_loadedToken);
    _loadedToken = 0;
    Engine::SceneManager::UnloadSceneAsync(scene);
}

void GameUnloadState::OnSceneUnloaded(Engine::Scene&) {
    _gameStateManager->SwitchToState<GameLoadState>();
}

GameUnloadState::~GameUnloadState() {
    Dispose();
}

void GameUnloadState::Dispose() {
    if (_unloadedToken) Engine::SceneManager::RemoveSceneUnloaded(_unloadedToken);
    _unloadedToken = 0;
    if (_loadedToken) Engine::SceneManager::RemoveSceneLoaded(_loadedToken);
    _loadedToken = 0;
}

void GameUnloadState::DeclareInjections(Injection::FieldList& f) {
    f(_gameStateManager, _gameManager);
}

}  // namespace Game::States
