#pragma once

#include <cstdint>

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "game/states/GameState.h"

namespace Game {
class GameManager;
}

namespace Engine {
class Scene;
enum class LoadSceneMode;
}  // namespace Engine

namespace Game::States {

// Unloads the level scene, then loads the level stored in the progress record. Controllers
// still driving the level's units (a computer run has no play state to end them) are taken
// down first.
class GameUnloadState final : public GameState {
  public:
    GameUnloadState() = default;
    // Destroyed while still waiting (the shell scene unloaded with the state machine), it
    // must leave no handler to the scene notifications that come later.
    ~GameUnloadState() override;
    GameUnloadState(const GameUnloadState&) = delete;
    GameUnloadState& operator=(const GameUnloadState&) = delete;

    void Initialize() override;
    void Dispose() override;
    void DeclareInjections(Injection::FieldList& f) override;

  private:
    void OnSceneUnloaded(Engine::Scene& scene);
    void OnSceneLoaded(Engine::Scene& scene);

    Injection::Inject<GameStateManager> _gameStateManager;
    Injection::Inject<GameManager> _gameManager;
    uint64_t _unloadedToken = 0;
    uint64_t _loadedToken = 0;
};

}  // namespace Game::States
