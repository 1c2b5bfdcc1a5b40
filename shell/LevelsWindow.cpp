/*
 * Shows and hides the level window, holding game time while it covers a running game.
 */
#include "shell/LevelsWindow.h"

#include "engine/Time.h"
#include "shell/LevelManager.h"

namespace Game {

void LevelsWindow::Open() {
    if (IsOpen()) return;
    window->SetActive(true);
    // Comes after activation, because the refresh gathers only active buttons.
    if (LevelManager* menu = LevelManager::obj.Get()) menu->Refresh();
    Engine::GameObject* game = gamePanel.Get();
    if (game && game->ActiveInHierarchy()) _pause = Engine::Time::Hold();
}

void LevelsWindow::Close() {
    if (Engine::GameObject* go = window.Get()) go->SetActive(false);
    _pause.Release();
}

bool LevelsWindow::IsOpen() const {
    const Engine::GameObject* go = window.Get();
    return go && go->ActiveSelf();
}

}  // namespace Game
