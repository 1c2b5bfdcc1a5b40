#pragma once
// The end-of-game screen: the outcome, the coins of the game, one main button ("Next" after
// a win, "Restart" after a loss) and the home button.

#include <string_view>

#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Game::UI {

class EndGameHud final : public Engine::Script {
  public:
    Engine::Ref<Engine::ui::Button> BtnRestart;
    Engine::Ref<Engine::ui::Button> BtnHome;
    Engine::Ref<Engine::ui::Text> TxtRestartLabel;
    // The headline ("You win", "Caught!", ...) and the coins of the game.
    Engine::Ref<Engine::ui::Text> TxtTitle;
    Engine::Ref<Engine::ui::Text> TxtCoins;

    void SetRestartLabel(std::string_view text);
    void SetOutcome(std::string_view title, int coins);
};

}  // namespace Game::UI
