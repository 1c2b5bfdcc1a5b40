#pragma once

#include "core/state/State.h"

namespace Game::Enemy {

// A state of a computer-driven unit, run by its controller's state machine.
class EnemyState : public Core::State {};

}  // namespace Game::Enemy
