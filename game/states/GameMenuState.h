#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "game/states/GameState.h"

namespace Game {
class GameView;
}
namespace Game::Config {
class GameConfig;
}

namespace Game::States {

// Between games: the menu panel with the Hide and Seek buttons over the loaded level.
class GameMenuState final : public GameState {
public:
    void Initialize() override;
    void Dispose() override;
    void DeclareInjections(Injection::FieldList& f) override;

private:
    void OnBtnHideClicked();
    void OnBtnSeekClicked();

    Injection::Inject<GameView> _gameView;
    Injection::Inject<GameStateManager> _gameStateManager;
    Injection::Inject<Config::GameConfig> _gameConfig;
};

}  // namespace Game::States
