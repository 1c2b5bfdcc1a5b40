/*
 * Loads the progress record and its level scene, then hands over to the menu. Initialize installs
 * the model and starts an asynchronous additive load; control comes back in OnSceneLoaded, which
 * measures the level, installs its LevelView and switches state. Both halves share the installed
 * model and _loadedToken, where 0 means that no handler is registered.
 */
#include "game/states/GameLoadState.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/model/LevelView.h"
#include "game/states/GameMenuState.h"

namespace Game::States {

void GameLoadState::Initialize() {
    std::shared_ptr<GameModel> model = GameModel::Load(*_config);
    // A record from a build with more levels names no scene here: play level 1 instead of
    // failing the load.
    int scenes = Engine::SceneManager::SceneCountInBuildSettings();
    // Level is used as a build index. With 4 scenes in the list, 1 to 3 pass, while 0 and 4 both
    // become 1. Only the model in memory is corrected; the stored record is not rewritten here.
    if (model->Level < 1 || model->Level >= scenes) {
        Engine::LogConsole::Error("Stored level " + std::to_string(model->Level) +
                                  " is not in the build list (levels 1 to " +
                                  std::to_string(scenes - 1) + "); loading level 1");
        model->Level = 1;
    }
    // Installed before the load starts, because OnSceneLoaded fetches this model from the context
    // to fill in its bounds.
    _context->Install(model);
    std::string path = Engine::SceneManager::GetScenePathByBuildIndex(model->Level);
    Game::Log::Info("Path" + path);
    if (_loadedToken) Engine::SceneManager::RemoveSceneLoaded(_loadedToken);
    _loadedToken = Engine::SceneManager::AddSceneLoaded(
        [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // The scene is loaded by its bare name: a path such as "Scenes/Level3.unity" gives "Level3".
    Engine::SceneManager::LoadSceneAsync(std::filesystem::path(path).stem().string(),
                                         Engine::LoadSceneMode::Additive);
}

void GameLoadState::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode) {
    Engine::SceneManager::SetActiveScene(scene);
    Engine::NavMeshTriangulation tri = Engine::NavMesh::CalculateTriangulation();
    // The limits start inverted so that the first vertex replaces all four. Vertices with x, z of
    // (-2, 5) and (3, 1) end as minX -2, minZ 1, maxX 3, maxZ 5, stored in that order in
    // LevelBounds.
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    for (const Engine::Vec3& v : tri.vertices) {
        minX = std::min(minX, v.x);
        minZ = std::min(minZ, v.z);
        maxX = std::max(maxX, v.x);
        maxZ = std::max(maxZ, v.z);
    }
    // A level without navigation vertices has no bounds: keep them zero.
    if (tri.vertices.empty()) minX = minZ = maxX = maxZ = 0;
    _context->Get<GameModel>()->LevelBounds = {minX, minZ, maxX, maxZ};
    // Only the first root object is searched, so the LevelView has to sit there; a scene without
    // root objects gives null.
    LevelView* levelView = scene.RootObjects().empty()
                               ? nullptr
                               : scene.RootObjects().front()->GetComponent<LevelView>();
    _context->InstallComponent(levelView);
    _gameStateManager->SwitchToState<GameMenuState>();
}

GameLoadState::~GameLoadState() {
    Dispose();
}

void GameLoadState::Dispose() {
    if (_loadedToken) Engine::SceneManager::RemoveSceneLoaded(_loadedToken);
    // Cleared so that a second call, such as the one from the destructor, does not remove the
    // handler again.
    _loadedToken = 0;
}

void GameLoadState::DeclareInjections(Injection::FieldList& f) {
    f(_config, _context, _gameStateManager);
}

}  // namespace Game::States
