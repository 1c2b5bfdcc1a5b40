#pragma once

#include "core/state/State.h"
#include "core/state/StateManager.h"

namespace Game::States {

// Every state of the game's own state machine.
class GameState : public Core::State {};

class GameStateManager final : public Core::StateManager<GameState> {};

}  // namespace Game::States
