/*
 * Reads the configuration, installs it in the context and moves straight on to GameLoadState.
 */
#include "game/states/GameInitializeState.h"

#include "engine/TextResources.h"
#include "game/config/GameConfig.h"
#include "game/states/GameLoadState.h"

namespace Game::States {

std::shared_ptr<Config::GameConfig> GameInitializeState::LoadConfig() {
    auto text = Engine::TextResources::Load(Config::GameConfig::Name);
    if (!text) return std::make_shared<Config::GameConfig>();
    return std::make_shared<Config::GameConfig>(
        Config::GameConfig::FromJson(*text, "resources/" + std::string(Config::GameConfig::Name)));
}

void GameInitializeState::Initialize() {
    // Must come before the switch: GameLoadState has the configuration among its injected fields
    // and reads the model with it as soon as it initializes.
    _context->Install(LoadConfig());
    _gameStateManager->SwitchToState<GameLoadState>();
}

void GameInitializeState::DeclareInjections(Injection::FieldList& f) { f(_gameStateManager, _context); }

}  // namespace Game::States
