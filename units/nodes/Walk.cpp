#include "units/nodes/Walk.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "units/UnitView.h"

namespace Game::Enemy::Walk {

void Start(UnitView& view, Engine::Ref<Engine::NavMeshAgent>& agent, Engine::Vec3 destination) {
    agent = view.MeshAgent;
    Engine::NavMeshAgent* a = agent.Get();
    if (!a)
        throw std::runtime_error("unit " + view.GetGameObject().Name() +
                                 ": expected a navigation agent");
    Redirect(*a, destination);
    a->SetIsStopped(false);
    view.Walk();
}

void Redirect(Engine::NavMeshAgent& agent, Engine::Vec3 destination) {
    if (!agent.SetDestination(destination)) agent.ResetPath();
}

bool Arrived(const Engine::Ref<Engine::NavMeshAgent>& agent) {
    const Engine::NavMeshAgent* a = agent.Get();
    return !a || (!(a->remainingDistance() > 0) && !a->pathPending());
}

void Stop(const Engine::Ref<UnitView>& view, Engine::Ref<Engine::NavMeshAgent>& agent) {
    if (Engine::NavMeshAgent* a = agent.Get()) a->SetIsStopped(true);
    agent.Reset();
    if (UnitView* v = view.Get()) v->Idle();
}

}  // namespace Game::Enemy::Walk
