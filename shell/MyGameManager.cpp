/*
 * Starts a chosen level by saving it in the game model and switching the game to its unload state;
 * a separate routine unloads the loaded scenes.
 */
#include "shell/MyGameManager.h"

#include <memory>

#include "core/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/GameStartBehaviour.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/states/GameInitializeState.h"
#include "game/states/GameUnloadState.h"

namespace Game {

void MyGameManager::SelectLevel(int level) {
    auto config = States::GameInitializeState::LoadConfig();
    std::shared_ptr<GameModel> model = GameModel::Load(*config);
    model->Level = level;
    // Raised but never lowered: replaying level 2 with 5 stored keeps 5 open.
    if (Engine::Preferences::GetInt("LastOpen") < level)
        Engine::Preferences::SetInt("LastOpen", level);
    // Saved before the switch, so a later load of the model finds the new level.
    model->Save();
    GameStartBehaviour::obj->gameStatManager->SwitchToState(
        std::make_shared<States::GameUnloadState>());
}

void MyGameManager::UnloadAllScene() {
    Game::Log::Info("Unload");
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes()) {
        Game::Log::Info("UnloadScene" + scene->Name());
        Engine::SceneManager::UnloadSceneAsync(*scene);
    }
}

}  // namespace Game
