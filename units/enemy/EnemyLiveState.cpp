#include "units/enemy/EnemyLiveState.h"

#include <stdexcept>

#include "core/Timer.h"
#include "core/injection/Injector.h"
#include "engine/Animator.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "units/GameManager.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "units/nodes/Node.h"

namespace Game::Enemy {
namespace {
// Below this squared length a remembered position counts as (0, 0): nothing remembered.
constexpr float kNothingHeard = 1e-10f;
}  // namespace

// A state dropped without a Dispose (its controller gone) must leave no callback behind.
EnemyLiveState::~EnemyLiveState() {
    Unsubscribe();
}

void EnemyLiveState::Initialize() {
    UnitView* view = _enemyController->View();
    if (!view) throw std::runtime_error("EnemyLiveState: the unit is destroyed");
    _view = view;
    view->RestartNodes();
    view->NodeEntered.Add(Core::Bind<&EnemyLiveState::NodeEntered>(this));
    _timer->POST_TICK.Add(Core::Bind<&EnemyLiveState::TimerOnPOST_TICK>(this));
    _gameManager->UNIT_SOUND.Add(Core::Bind<&EnemyLiveState::OnHearUnit>(this));
}

void EnemyLiveState::Dispose() {
    if (std::shared_ptr<Node> node = std::move(_currentNode)) node->Dispose();
    Unsubscribe();
}

void EnemyLiveState::Unsubscribe() {
    if (UnitView* view = _view.Get()) {
        view->NodeEntered.Remove(Core::Bind<&EnemyLiveState::NodeEntered>(this));
        // With nobody left to take it, a node let go in this state's last late phase would
        // start its work on the next animator update: a walk once the game is taken down,
        // through fields whose controller is gone. The graph waits where it is instead; a
        // new live state restarts it.
        if (Engine::Animator* graph = view->_enemyBehaviour.Get()) graph->SetSpeed(0);
    }
    // Once only: a later Dispose, or the destructor, must not hold a graph that a new live
    // state of the same unit runs by then.
    _view.Reset();
    if (Core::Timer* timer = _timer.Get())
        timer->POST_TICK.Remove(Core::Bind<&EnemyLiveState::TimerOnPOST_TICK>(this));
    if (GameManager* manager = _gameManager.Get())
        manager->UNIT_SOUND.Remove(Core::Bind<&EnemyLiveState::OnHearUnit>(this));
}

void EnemyLiveState::NodeEntered(const std::shared_ptr<Node>& node) {
    // The node entered may be the current one again: it is disposed and entered anew.
    if (std::shared_ptr<Node> previous = std::move(_currentNode)) previous->Dispose();
    _currentNode = node;
    node->Take();
    _injector->Inject(node);
}

void EnemyLiveState::TimerOnPOST_TICK() {
    // Its unit destroyed under it: failing every frame would also end the late phase for
    // the states after this one, so it ends here.
    if (!_enemyController->View()) {
        Dispose();
        return;
    }
    if (Engine::Collider* victim = _enemyController->GetSeenVictim())
        _gameManager->Kill(victim->GetGameObject().GetComponent<UnitView>());
    if (!_currentNode) return;
    if (_currentNode->IsCompleted()) {
        std::shared_ptr<Node> done = std::move(_currentNode);
        done->Dispose();
        return;
    }
    // Keeps the node alive through its own step, whatever that step sets off.
    std::shared_ptr<Node> node = _currentNode;
    node->Process();
}

void EnemyLiveState::OnHearUnit(Engine::Vec3 position) {
    EnemyController& controller = *_enemyController;
    UnitView* view = controller.View();
    if (!view || view->IsVictim()) return;
    const Engine::Vec2 sound{position.x, position.z};
    if (controller.LastHearVictim.SqrLength() < kNothingHeard) {
        controller.LastHearVictim = sound;
        return;
    }
    const Engine::Vec2 at = view->Position();
    if ((sound - at).Length() < (controller.LastHearVictim - at).Length())
        controller.LastHearVictim = sound;
}

void EnemyLiveState::DeclareInjections(Injection::FieldList& f) {
    f(_timer, _enemyController, _injector, _gameManager);
}

}  // namespace Game::Enemy
