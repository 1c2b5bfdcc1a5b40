#include "units/nodes/Walk.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "units/UnitView.h"

namespace Game::Enemy::Walk {
namespace {
// The agent's own arrival distance when it has no stopping distance.
constexpr float kArrival = 0.01f;
}  // namespace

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
    if (!agent.SetDestination(destination)) {
        // Off the mesh the agent keeps the destination and the walk waits for it; on the
        // mesh, nothing walkable lies near the destination.
        if (agent.isOnNavMesh()) agent.ResetPath();
        return;
    }
    // Already there: the walk ends at once, not in the next frame once the crowd has planned
    // a path of no length.
    const Engine::Vec3 at = agent.GetTransform().Position(), to = agent.destination();
    if (std::hypot(to.x - at.x, to.z - at.z) <= std::max(agent.stoppingDistance(), kArrival))
        agent.ResetPath();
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
