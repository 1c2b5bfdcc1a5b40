#pragma once
// Drives a unit that the player does not steer, hider or seeker alike: it sets up the unit's
// navigation agent and runs its live state, which catches what a seeker sees, drives the
// unit's behaviour graph and listens for sounds. It has a child injection context of its
// own, so its states and the graph's nodes find this controller and its injector there.

#include <memory>

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/injection/Injectable.h"
#include "core/state/StateManager.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "units/enemy/EnemyState.h"

namespace Engine {
class Collider;
}
namespace Game {
class UnitView;
}
namespace Game::Config {
class GameConfig;
}

namespace Game::Enemy {

class EnemyLiveState;

class EnemyController final : public Injection::Injectable,
                              public std::enable_shared_from_this<EnemyController> {
  public:
    // Removes any outline from the unit (as Reset does).
    EnemyController(UnitView& view, Injection::Context& context);
    ~EnemyController() override;
    EnemyController(const EnemyController&) = delete;
    EnemyController& operator=(const EnemyController&) = delete;

    // Null once the unit is destroyed.
    UnitView* View() const;
    // The unit's ground position; setting it puts the unit at (x, 0, y).
    Engine::Vec2 Position() const;
    void SetPosition(Engine::Vec2 value);
    // EnemySpeed, metres per second.
    float Speed() const;
    // UnitRotateSpeed, degrees per second.
    float RotationSpeed() const;

    // Back to what a new controller is, for a unit freed after a catch: no outline, nothing
    // heard. Its stopped live state stays until Live enters it again.
    void Reset();
    // The unit as a hider or a seeker, named "Enemy_Victim" or "Enemy", run by its live
    // state entered afresh (made on the first call); its behaviour graph starts again from
    // its entry state. A controller owned by a shared_ptr is then held weakly by what its
    // context fills: the graph's nodes belong to the unit and outlive it.
    void Live(bool isVictim);
    // Stops the live state, then the unit dies.
    void Kill();
    void Dispose();
    // What the unit sees this frame (never anything for a hider); valid for this frame.
    Engine::Collider* GetSeenVictim() const;
    // The current enemy state (kept after it is disposed); null before the first Live.
    EnemyState* State() const;

    // Ground position (x, z) of the nearest sound heard; (0, 0) means nothing remembered.
    Engine::Vec2 LastHearVictim;

    void DeclareInjections(Injection::FieldList& f) override;

  private:
    Injection::Inject<Config::GameConfig> _config;
    // Declared before the state machine so that it outlives what is filled from it.
    std::unique_ptr<Injection::Context> _childContext;
    Engine::Ref<UnitView> _view;
    std::unique_ptr<Core::StateManager<EnemyState>> _enemyStateManager;
    std::shared_ptr<EnemyLiveState> _liveState;
};

}  // namespace Game::Enemy
