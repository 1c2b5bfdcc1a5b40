#pragma once

#include "core/state/State.h"

namespace Game::Player {

// A state of the player's unit, run by its controller's state machine.
class PlayerState : public Core::State {};

}  // namespace Game::Player
