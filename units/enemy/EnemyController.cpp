/*
 * Runs a unit that the player does not steer, by preparing its engine objects and handing it to a
 * state machine. The constructor clears the unit and fills a child context, from which the state
 * machine is injected. Live then reads speeds from the configuration, so this controller must
 * itself be injected between construction and Live. Kill and Dispose both stop the current state,
 * and only Kill goes on to end the unit.
 */
#include "units/enemy/EnemyController.h"

#include <stdexcept>

#include "core/injection/Injector.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "game/config/GameConfig.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyLiveState.h"

namespace Game::Enemy {
namespace {
using Config::GameParam;

// Computer-driven units start and stop at once.
constexpr float kAgentAcceleration = 10000;

UnitView& Required(const Engine::Ref<UnitView>& view) {
    if (UnitView* v = view.Get()) return *v;
    throw std::runtime_error("EnemyController: the unit is destroyed");
}
}  // namespace

EnemyController::EnemyController(UnitView& view, Injection::Context& context) {
    _view = &view;
    Reset();
    // The controller and the injector enter the child context before the state manager is
    // injected, because states resolve both from there.
    _childContext = std::make_unique<Injection::Context>(context);
    auto injector = std::make_shared<Injection::Injector>(*_childContext);
    _childContext->InstallUnowned(*this);
    _childContext->Install(injector);
    _enemyStateManager = std::make_unique<Core::StateManager<EnemyState>>();
    injector->Inject(*_enemyStateManager);
}

EnemyController::~EnemyController() = default;

UnitView* EnemyController::View() const {
    return _view.Get();
}

EnemyState* EnemyController::State() const {
    return _enemyStateManager->Current();
}

Engine::Vec2 EnemyController::Position() const {
    return Required(_view).Position();
}

void EnemyController::SetPosition(Engine::Vec2 value) {
    Required(_view).GetTransform().SetPosition({value.x, 0, value.y});
}

float EnemyController::Speed() const {
    return _config->GetValue(GameParam::EnemySpeed);
}

float EnemyController::RotationSpeed() const {
    return _config->GetValue(GameParam::UnitRotateSpeed);
}

void EnemyController::Live(bool isVictim) {
    UnitView& view = Required(_view);
    Engine::NavMeshAgent* agent = view.MeshAgent.Get();
    if (!agent)
        throw std::runtime_error("unit " + view.GetGameObject().Name() +
                                 ": expected a navigation agent");
    agent->SetSpeed(Speed());
    agent->SetAngularSpeed(RotationSpeed());
    agent->SetAcceleration(kAgentAcceleration);
    view.SetIsVictim(isVictim);
    view.SetIsAI(true);
    view.SetIsVissible(true);
    view.Idle();
    // Inside the constructor weak_from_this is still empty, so the weak entry has to wait until
    // here. Without a shared owner, the unowned entry from the constructor stays in use.
    if (std::weak_ptr<EnemyController> self = weak_from_this(); !self.expired())
        _childContext->InstallWeak(self);
    // Disposed, a live state holds nothing of its last entry: it is entered as a new one.
    if (!_liveState) _liveState = std::make_shared<EnemyLiveState>();
    // Comes after the unit's setup because entering the state restarts the behaviour graph, whose
    // nodes may rely on the agent's speeds and the unit's role.
    _enemyStateManager->SwitchToState(_liveState);
    view.GetGameObject().SetName(isVictim ? "Enemy_Victim" : "Enemy");
}

// The constructor calls this before the context and state machine exist, so it may touch only the
// view and plain fields.
void EnemyController::Reset() {
    Required(_view).SetOutline(nullptr);
    LastHearVictim = {};
}

void EnemyController::Kill() {
    // Stopping the state first disposes the current node and holds the graph, so no node is still
    // at work when the unit dies.
    _enemyStateManager->Dispose();
    Required(_view).Die();
}

void EnemyController::Dispose() {
    _enemyStateManager->Dispose();
}

Engine::Collider* EnemyController::GetSeenVictim() const {
    return Required(_view).GetSeenVictim();
}

void EnemyController::DeclareInjections(Injection::FieldList& f) {
    f(_config);
}

}  // namespace Game::Enemy
