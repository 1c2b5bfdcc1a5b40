/*
 * Swaps the top-level panels and restarts a lost game in two steps, an advertisement request first
 * and the next-level call on the end-of-game mediator after a short delay.
 */
#include "shell/MyReferenceMenu.h"

#include "ads/AdsController.h"
#include "engine/DelayedCalls.h"
#include "ui/EndGameHudMediator.h"
#include "ui/GameHudMediator.h"

namespace Game {

void MyReferenceMenu::Update() {
    gameHudMediatorTest = UI::GameHudMediator::obj;
}

void MyReferenceMenu::ShowGamePlay() {
    if (Engine::GameObject* panel = menuGamePlay.Get()) panel->SetActive(true);
    if (Engine::GameObject* panel = menuEndGame.Get()) panel->SetActive(false);
    if (Engine::GameObject* panel = menuInitial.Get()) panel->SetActive(false);
}

void MyReferenceMenu::RestartLoseStart() {
    if (AdsController* ads = AdsController::obj.Get()) ads->ShowInterstitial();
    // Scheduled even when there is no ads controller, so the restart does not depend on an
    // advertisement.
    Engine::DelayedCalls::Invoke(*this, "RestartLoseEnd", kRestartDelay,
                                 [this] { RestartLoseEnd(); });
}

void MyReferenceMenu::RestartLoseEnd() {
    // The game may have been left meanwhile (a level chosen): then there is nothing to restart.
    if (auto mediator = UI::EndGameHudMediator::obj.lock()) mediator->MyNextLevel();
}

}  // namespace Game
