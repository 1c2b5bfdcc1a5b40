// The agent side of the navigation system: crowd membership, the frame update and the
// write-back to transforms.

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavMeshAgent.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "nav/AgentState.h"
#include "nav/NavigationSystem.h"

namespace Engine::Nav {
namespace {

// How far from the mesh an agent may stand and still be put on it.
constexpr float kPlaceDistance = 2.0f;
// How far from the mesh a destination may lie and still be walked to (its nearest point).
constexpr float kTargetDistance = 5.0f;
// A transform moved by more than this since the crowd wrote it was moved from outside.
constexpr float kMovedOutside = 1e-4f;
// A move from outside up to this long slides the agent over the surface, keeping its path;
// a longer one (a teleport) puts it down afresh and plans again.
constexpr float kSlideLimit = 1.0f;
// Closer than this to the end of its path an agent has arrived (Detour's corner pruning).
constexpr float kArrived = 0.01f;

float Distance2D(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool Pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

void NavigationSystem::Register(NavMeshAgent& agent) {
    Ref<NavMeshAgent> ref(&agent);
    if (std::find(agents_.begin(), agents_.end(), ref) == agents_.end()) agents_.push_back(ref);
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    Ref<NavMeshAgent> ref(&agent);
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return r == ref || !r; });
}

SceneCrowd* NavigationSystem::CrowdOf(const AgentState& s) {
    if (s.index < 0) return nullptr;
    SceneNav* nav = FindNav(s.scene);
    return nav && nav->generation == s.generation ? nav->crowd.get() : nullptr;
}

void NavigationSystem::Leave(AgentState& s) {
    if (SceneCrowd* crowd = CrowdOf(s)) crowd->Remove(s.index);
    s.index = -1;
    s.generation = 0;
    s.scene = {};
}

static CrowdAgentSettings SettingsOf(const NavMeshAgent& a) {
    return {a.radius(), a.height(), a.speed(), a.acceleration(), a.isStopped()};
}

bool NavigationSystem::Join(NavMeshAgent& agent) {
    AgentState& s = *agent.state_;
    const ObjectId scene = agent.GetGameObject().GetScene().Id();
    if (s.scene == scene && CrowdOf(s)) return true;
    Leave(s);
    SceneNav* nav = FindNav(scene);
    if (!nav) return false;
    Transform& t = agent.GetTransform();
    const Vec3 at = t.Position();
    NearestPoint near;
    if (!nav->mesh->FindNearest(at, nav->mesh->Extents(kPlaceDistance), near) ||
        near.horizontalDistance > kPlaceDistance)
        return false;
    const int index = nav->crowd->Add(near.point, SettingsOf(agent));
    if (index < 0) {
        if (!warnedFull_)
            LogConsole::Warning("Nav agent \"" + agent.GetGameObject().Path() +
                                "\" finds its scene's crowd full (" +
                                std::to_string(SceneCrowd::kMaxAgents) + " agents)");
        warnedFull_ = true;
        return false;
    }
    s.scene = scene;
    s.generation = nav->generation;
    s.index = index;
    const Vec3 placed{near.point.x, at.y, near.point.z};
    if (!(placed == at)) t.SetPosition(placed);
    s.lastWritten = placed;
    // A destination survives a move or a new bake; it is planned again from here.
    if (s.hasDestination && !s.arrived) RequestPath(agent, s.requested);
    return true;
}

bool NavigationSystem::RequestPath(NavMeshAgent& agent, Vec3 target) {
    AgentState& s = *agent.state_;
    SceneCrowd* crowd = CrowdOf(s);
    if (!crowd) return false;
    SceneNavMesh& mesh = crowd->Mesh();
    NearestPoint near;
    if (!mesh.FindNearest(target, mesh.Extents(kTargetDistance), near) ||
        near.horizontalDistance > kTargetDistance || !crowd->RequestTarget(s.index, near))
        return false;
    s.requested = target;
    s.destination = near.point;
    s.hasDestination = true;
    s.arrived = false;
    s.remaining = Distance2D(agent.GetTransform().Position(), near.point);
    return true;
}

bool NavigationSystem::Place(NavMeshAgent& agent, Vec3 position) {
    AgentState& s = *agent.state_;
    SceneNav* nav = FindNav(agent.GetGameObject().GetScene().Id());
    NearestPoint near;
    if (!nav || !nav->mesh->FindNearest(position, nav->mesh->Extents(kPlaceDistance), near) ||
        near.horizontalDistance > kPlaceDistance)
        return false;
    Leave(s);
    agent.GetTransform().SetPosition({near.point.x, position.y, near.point.z});
    return Join(agent);
}

void NavigationSystem::BeforeCrowd(NavMeshAgent& agent) {
    AgentState& s = *agent.state_;
    if (!Join(agent)) return;
    Transform& t = agent.GetTransform();
    const Vec3 at = t.Position();
    const float moved = Distance2D(at, s.lastWritten);
    if (moved > kSlideLimit) {
        Leave(s);
        if (!Join(agent)) return;
    } else if (moved > kMovedOutside) {
        const Vec3 slid = CrowdOf(s)->Slide(s.index, at);
        const Vec3 placed{slid.x, at.y, slid.z};
        if (!(placed == at)) t.SetPosition(placed);
        s.lastWritten = placed;
    }
    CrowdOf(s)->Configure(s.index, SettingsOf(agent));
}

void NavigationSystem::AfterCrowd(NavMeshAgent& agent, float dt) {
    AgentState& s = *agent.state_;
    SceneCrowd* crowd = CrowdOf(s);
    if (!crowd) return;
    const dtCrowdAgent& ag = crowd->Agent(s.index);
    Transform& t = agent.GetTransform();
    const Vec3 at = t.Position();
    const Vec3 now{ag.npos[0], at.y, ag.npos[2]};
    if (!(now == at)) t.SetPosition(now);
    s.lastWritten = now;

    const float vx = ag.vel[0], vz = ag.vel[2];
    if (vx * vx + vz * vz > 1e-6f && dt > 0) {
        Vec3 euler = t.EulerAngles();
        const float heading = std::atan2(vx, vz) * kRad2Deg;
        const float limit = std::max(0.0f, agent.angularSpeed()) * dt;
        euler.y += std::clamp(Mathf::DeltaAngle(euler.y, heading), -limit, limit);
        t.SetEulerAngles(euler);
    }

    if (!s.hasDestination || s.arrived) return;
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
        s.remaining = crowd->RemainingPath(s.index);
        if (s.remaining <= std::max(agent.stoppingDistance(), kArrived)) {
            s.arrived = true;
            s.remaining = 0;
            crowd->StopAt(s.index);
        }
    } else if (Pending(ag.targetState)) {
        s.remaining = Distance2D(now, s.destination);
    } else {
        // No path at all: the walk ends where the agent stands.
        s.arrived = true;
        s.remaining = 0;
        crowd->StopAt(s.index);
    }
}

void NavigationSystem::OnDelayedCalls() {
    if (agents_.empty()) return;
    const float dt = Time::deltaTime();
    // Agents join, leave and move here without calling out to scripts, so the list is stable.
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get(); a && a->IsActiveAndEnabled()) BeforeCrowd(*a);
    if (dt > 0)
        for (auto& nav : scenes_)
            nav.crowd->Update(dt);
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get(); a && a->IsActiveAndEnabled()) AfterCrowd(*a, dt);
}

AgentState::~AgentState() {
    if (index < 0) return;
    if (auto* nav = Runtime::TryGet<NavigationSystem>()) nav->Leave(*this);
}

}  // namespace Engine::Nav
