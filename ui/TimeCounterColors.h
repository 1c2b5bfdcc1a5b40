#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Game::UI {

// The colours of the time-left display: regular, and for the last 10 seconds green when the
// player hides or pink when the player seeks.
class TimeCounterColors final : public Engine::Script {
  public:
    Engine::Color regular = Engine::Color::White();
    Engine::Color green = Engine::Color::White();
    Engine::Color pink = Engine::Color::White();
};

}  // namespace Game::UI
