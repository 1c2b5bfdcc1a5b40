/*
 * Puts the work off by kDelay after each enable and looks the mediator up only then; if none is
 * alive at that moment, it logs a warning and waits for the next enable.
 */
#include "shell/RefreshSubscription.h"

#include "engine/DelayedCalls.h"
#include "engine/Log.h"
#include "ui/EndGameHudMediator.h"

namespace Game {

void RefreshSubscription::OnEnable() {
    Engine::DelayedCalls::Invoke(*this, "AfterTime", kDelay, [this] { AfterTime(); });
}

void RefreshSubscription::AfterTime() {
    auto mediator = UI::EndGameHudMediator::obj.lock();
    if (!mediator) {
        Engine::LogConsole::Warning("MyScriptRefreshSubscriptuionElse");
        return;
    }
    Engine::LogConsole::Warning("MyScriptRefreshSubscriptuion");
    mediator->RefreshSubscription();
}

}  // namespace Game
