/*
 * Looks at the end of each frame for an end-of-game mediator not yet told of, and logs that game's
 * time, title, coins and restart label once. The weak pointer to the last one does not keep it
 * alive.
 */
#include "app/DemoNarrator.h"

#include <cstdio>
#include <string>

#include "core/Log.h"
#include "engine/Time.h"
#include "game/model/GameView.h"
#include "ui/EndGameHud.h"
#include "ui/EndGameHudMediator.h"
#include "ui/GameHud.h"

namespace App {

void DemoNarrator::OnFrameEnd() {
    std::shared_ptr<Game::UI::EndGameHudMediator> end = Game::UI::EndGameHudMediator::obj.lock();
    if (!end || end == _told.lock()) return;
    // Marked before the view is checked, so a game without its view or screens is passed over for
    // good.
    _told = end;
    const Game::GameView* view = Game::GameView::obj.Get();
    if (!view || !view->EndGameHud || !view->GameHud) return;
    const Game::UI::EndGameHud& hud = *view->EndGameHud;
    char at[32];
    std::snprintf(at, sizeof at, "%.1f", Engine::Time::time());
    Game::Log::Info("Demo: the game ended at " + std::string(at) + " s: \"" +
                    hud.TxtTitle->GetText() + "\", " + std::to_string(view->GameHud->Coins()) +
                    " coins; the screen offers " + hud.TxtRestartLabel->GetText());
}

}  // namespace App
