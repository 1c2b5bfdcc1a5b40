/*
 * Turns a press into a change of level: it passes id to the mode holder, then closes the level
 * menu and refreshes it. A missing holder throws before the menu is touched, but after the
 * preference is written.
 */
#include "shell/SelectLevel.h"

#include <stdexcept>

#include "core/Log.h"
#include "engine/Preferences.h"
#include "shell/LevelManager.h"
#include "shell/MyGameManager.h"

namespace Game {

void SelectLevel::Select() {
    Engine::Preferences::SetInt(kNoShowMenuLevelKey, 1);
    MyGameManager* modes = MyGameManager::obj.Get();
    if (!modes) throw std::runtime_error("SelectLevel: no mode holder in the shell scene");
    modes->SelectLevel(id);
    Log::Info("Select");
    LevelManager* menu = LevelManager::obj.Get();
    if (!menu) throw std::runtime_error("SelectLevel: no level-selection menu in the shell scene");
    menu->showMenu = false;
    menu->Refresh();
}

}  // namespace Game
