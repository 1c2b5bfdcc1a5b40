#pragma once

#include "engine/Component.h"
#include "units/Joystick.h"

namespace Game::UI {

// The in-game panel (time, coins, joystick); its other contents join with the HUD.
class GameHud final : public Engine::Script {
  public:
    static inline Engine::Ref<GameHud> obj;

    // The on-screen stick: hidden and shown by the seek game, read by the player's control.
    Engine::Ref<Game::Joystick> Joystick;

  protected:
    void Awake() override { obj = this; }
};

}  // namespace Game::UI
