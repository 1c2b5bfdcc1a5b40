#pragma once

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "game/states/GameState.h"

namespace Game::Config {
class GameConfig;
}

namespace Game::States {

// The first state: installs the configuration and passes on to loading at once.
class GameInitializeState final : public GameState {
public:
    // The "config" text resource, or the defaults when there is none.
    static std::shared_ptr<Config::GameConfig> LoadConfig();

    void Initialize() override;
    void Dispose() override {}
    void DeclareInjections(Injection::FieldList& f) override;

private:
    Injection::Inject<GameStateManager> _gameStateManager;
    Injection::Inject<Injection::Context> _context;
};

}  // namespace Game::States
