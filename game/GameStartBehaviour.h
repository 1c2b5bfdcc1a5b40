#pragma once
// The root of the game logic, on the shell scene's start-up object: creates the frame
// timer and drives it, builds the root injection context and starts the game state machine.

#include <memory>

#include "engine/Component.h"

namespace Injection {
class Context;
}
namespace Game::Core {
class Timer;
}
namespace Game::States {
class GameStateManager;
}

namespace Game {

class GameStartBehaviour final : public Engine::Script {
public:
    static inline Engine::Ref<GameStartBehaviour> obj;

    // Debug hook (key U): the timer's time jumps to 40 seconds.
    void RefreshTest();
    // The root context; none until start-up has finished.
    Injection::Context* Context() const { return _contextProperty; }

    std::shared_ptr<States::GameStateManager> gameStatManager;

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::shared_ptr<Core::Timer> _timer;
    std::shared_ptr<Injection::Context> _rootContext;  // owned here for the whole run
    Injection::Context* _contextProperty = nullptr;
};

}  // namespace Game
