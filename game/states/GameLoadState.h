#pragma once

#include <cstdint>

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "game/states/GameState.h"

namespace Engine {
class Scene;
enum class LoadSceneMode;
}  // namespace Engine
namespace Game::Config {
class GameConfig;
}

namespace Game::States {

// Loads the level named by the progress record on top of the shell scene.
class GameLoadState final : public GameState {
  public:
    GameLoadState() = default;
    // Destroyed while still waiting (the shell scene unloaded with the state machine), it
    // must leave no handler to the scene that arrives later.
    ~GameLoadState() override;
    GameLoadState(const GameLoadState&) = delete;
    GameLoadState& operator=(const GameLoadState&) = delete;

    void Initialize() override;
    void Dispose() override;
    void DeclareInjections(Injection::FieldList& f) override;

  private:
    void OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode);

    Injection::Inject<Config::GameConfig> _config;
    Injection::Inject<Injection::Context> _context;
    Injection::Inject<GameStateManager> _gameStateManager;
    uint64_t _loadedToken = 0;
};

}  // namespace Game::States
