/*
 * Draws the level buttons from the stored highest opened level and shows one of two panels. Awake
 * settles which panel comes first, Start draws once, and later callers run Refresh again; showMenu
 * carries the choice between them.
 */
#include "shell/LevelManager.h"

#include <string>

#include "core/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "shell/SelectLevel.h"

namespace Game {

void LevelManager::Awake() {
    // Read before obj is replaced: a manager that finds none registered starts on the main panel,
    // a later one on the other.
    showMenu = !obj;
    obj = this;
}

void LevelManager::Start() {
    Log::Info("StartRefresh");
    Refresh();
}

void LevelManager::Refresh() {
    Log::Info(std::string("Refresh ") + (showMenu ? "True" : "False"));
    const int open = Engine::Preferences::GetInt(kLastOpenKey);
    levels.clear();
    for (SelectLevel* button : GetGameObject().GetComponentsInChildren<SelectLevel>())
        levels.emplace_back(button);
    for (size_t i = 0; i < levels.size(); ++i) {
        SelectLevel& button = *levels[i];
        // A stored 3 opens indices 0 to 2, levels 1 to 3; with a stored 0, index 0 is still open.
        const bool unlocked = int(i) < open || i == 0;
        button.id = int(i) + 1;
        if (Engine::ui::Image* image = button.image.Get())
            image->SetSprite(unlocked ? spriteUnlock : spriteLock);
        if (Engine::ui::Text* number = button.level.Get()) {
            number->GetGameObject().SetActive(unlocked);
            number->SetText(std::to_string(button.id));
        }
    }
    Engine::GameObject* shown = showMenu ? currentMenu.Get() : secondsMenu.Get();
    Engine::GameObject* hidden = showMenu ? secondsMenu.Get() : currentMenu.Get();
    if (!showMenu) Log::Info("SoExecutat");
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
    if (!showMenu) Engine::Preferences::SetInt(SelectLevel::kNoShowMenuLevelKey, 0);
}

void LevelManager::UnloadAllScene() {
    for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
        Engine::SceneManager::UnloadSceneAsync(*scene);
}

}  // namespace Game
