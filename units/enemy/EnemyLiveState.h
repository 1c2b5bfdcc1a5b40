#pragma once
// A computer-driven unit while it lives. In the late phase of every frame it catches what a
// seeker sees, then drives the behaviour graph: the node whose state was entered last is
// processed until it completes and is disposed once per entry. A seeker also keeps the
// nearest sound heard anywhere in the level.

#include <memory>

#include "core/injection/Inject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "units/enemy/EnemyState.h"

namespace Injection {
class Injector;
}
namespace Game {
class GameManager;
class UnitView;
}  // namespace Game
namespace Game::Core {
class Timer;
}

namespace Game::Enemy {

class EnemyController;
class Node;

class EnemyLiveState final : public EnemyState {
  public:
    EnemyLiveState() = default;
    ~EnemyLiveState() override;
    EnemyLiveState(const EnemyLiveState&) = delete;
    EnemyLiveState& operator=(const EnemyLiveState&) = delete;

    // Restarts the unit's behaviour graph and subscribes to its nodes, the late phase and
    // the sounds of the level.
    void Initialize() override;
    // Disposes the current node, unsubscribes and holds the behaviour graph in the state it
    // is in (the animator stays enabled); safe to repeat.
    void Dispose() override;

    // The node whose state was entered last, until it is disposed.
    const std::shared_ptr<Node>& CurrentNode() const { return _currentNode; }

    void DeclareInjections(Injection::FieldList& f) override;

  private:
    void NodeEntered(const std::shared_ptr<Node>& node);
    void TimerOnPOST_TICK();
    void OnHearUnit(Engine::Vec3 position);
    // Also holds the graph: no node may be entered with no live state to take it.
    void Unsubscribe();

    Injection::Inject<Core::Timer> _timer;
    Injection::Inject<EnemyController> _enemyController;
    Injection::Inject<Injection::Injector> _injector;
    Injection::Inject<GameManager> _gameManager;
    std::shared_ptr<Node> _currentNode;
    // The unit whose NodeEntered this state listens to.
    Engine::Ref<UnitView> _view;
};

}  // namespace Game::Enemy
