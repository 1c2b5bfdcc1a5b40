/*
 * Fills the labels of the end screen: SetOutcome skips a label that isn't wired, while
 * SetRestartLabel requires its label to exist.
 */
#include "ui/EndGameHud.h"

#include <string>

namespace Game::UI {

void EndGameHud::SetRestartLabel(std::string_view text) {
    TxtRestartLabel->SetText(std::string(text));
}

void EndGameHud::SetOutcome(std::string_view title, int coins) {
    if (Engine::ui::Text* label = TxtTitle.Get()) label->SetText(std::string(title));
    if (Engine::ui::Text* label = TxtCoins.Get()) label->SetText(std::to_string(coins));
}

}  // namespace Game::UI
