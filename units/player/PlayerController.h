#pragma once
// Drives the unit that the player steers through a small state machine of player states.
// It has a child injection context of its own, so its states find this controller there.

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/state/StateManager.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "units/player/PlayerState.h"

namespace Engine {
class Collider;
}

namespace Game {
class UnitView;
}

namespace Game::Player {

class PlayerController final {
  public:
    // Names the unit "Player" and gives it the outline of the scene view in `context`.
    PlayerController(Injection::Context& context, UnitView& player);
    ~PlayerController();
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    // Null once the unit is destroyed.
    UnitView* View() const;
    Engine::Vec2 Position() const;
    bool IsDied() const;

    // The unit as a hider or a seeker, steered by a new live state.
    void Live(bool isVictim);
    // Stops the live state, then the unit dies.
    void Kill();
    void Dispose();
    // What the unit sees this frame (never anything for a hider); valid for this frame.
    Engine::Collider* RaycastVictim() const;

  private:
    // Declared first so that it outlives the state machine that is filled from it.
    std::unique_ptr<Injection::Context> _childContext;
    Engine::Ref<UnitView> _view;
    std::unique_ptr<Core::StateManager<PlayerState>> _playerStateManager;
};

}  // namespace Game::Player
