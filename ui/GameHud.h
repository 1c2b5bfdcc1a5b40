#pragma once

#include "engine/Component.h"

namespace Game::UI {

// The in-game panel (time, coins, joystick); its contents join with the HUD.
class GameHud final : public Engine::Script {
public:
    static inline Engine::Ref<GameHud> obj;

protected:
    void Awake() override { obj = this; }
};

}  // namespace Game::UI
