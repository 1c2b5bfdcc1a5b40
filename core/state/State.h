#pragma once
// A state of a state machine. States are injected before they become current, so they
// derive from Injectable.

#include "core/injection/Injectable.h"

namespace Game::Core {

class State : public Injection::Injectable {
  public:
    virtual void Initialize() = 0;
    // May be called again on a state that is already disposed (see StateManager::Dispose).
    virtual void Dispose() = 0;
};

}  // namespace Game::Core
