// The agent side of the navigation system: joining the mesh (a crowd slot or a walk of its
// own), the frame update and the write-back to transforms.

#include <algorithm>
#include <cmath>

#include "core/ActiveAndEnabled.h"
#include "engine/GameObject.h"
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
// A transform moved by more than this since the update wrote it was moved from outside.
constexpr float kMovedOutside = 1e-4f;
// A move from outside up to this long slides the agent over the surface, keeping its path;
// a longer one (a teleport) puts it down afresh and plans again.
constexpr float kSlideLimit = 1.0f;
// Closer than this to the end of its path an agent has arrived (Detour's corner pruning).
constexpr float kArrived = 0.01f;
// A turn smaller than this (degrees) is not written: the agent already faces its travel.
constexpr float kStillTurn = 1e-3f;
// The longest wait, in updates, between tries to put an agent on the mesh.
constexpr uint32_t kLongestRetryWait = 60;

float Distance2D(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool WalksItself(const NavMeshAgent& a) {
    return a.obstacleAvoidance() == NavMeshAgent::ObstacleAvoidance::None;
}

// Heading of a transform, and a turn about the vertical axis that keeps any tilt; a
// rotation about the vertical alone (the common case) needs no Euler angles.
bool Upright(const Quaternion& q) {
    return std::fabs(q.x) < 1e-6f && std::fabs(q.z) < 1e-6f;
}

float Heading(const Transform& t) {
    const Quaternion q = t.Rotation();
    return Upright(q) ? 2 * std::atan2(q.y, q.w) * kRad2Deg : t.EulerAngles().y;
}

// Returns the new heading.
float Turn(Transform& t, float degrees) {
    const Quaternion q = t.Rotation();
    if (Upright(q)) {
        const float heading = 2 * std::atan2(q.y, q.w) * kRad2Deg + degrees;
        const float half = heading * 0.5f * kDeg2Rad;
        t.SetRotation({0, std::sin(half), 0, std::cos(half)});
        return heading;
    }
    Vec3 euler = t.EulerAngles();
    euler.y += degrees;
    t.SetEulerAngles(euler);
    return euler.y;
}

CrowdAgentSettings SettingsOf(const NavMeshAgent& a) {
    CrowdAgentSettings s{a.radius(), a.height(), a.speed(), a.acceleration(), a.isStopped()};
    s.avoidance = (unsigned char)std::max(0, int(a.obstacleAvoidance()) - 1);
    return s;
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

SceneNav* NavigationSystem::NavOf(const AgentState& s) {
    if (!s.joined) return nullptr;
    if (s.navVersion == scenesVersion_) return s.nav;
    SceneNav* nav = FindNav(s.scene);
    if (nav && nav->generation != s.generation) nav = nullptr;
    s.nav = nav;
    s.navVersion = scenesVersion_;
    return nav;
}

SceneCrowd* NavigationSystem::CrowdOf(const AgentState& s) {
    SceneNav* nav = s.index >= 0 ? NavOf(s) : nullptr;
    return nav ? nav->crowd.get() : nullptr;
}

Walker* NavigationSystem::WalkerOf(const AgentState& s) {
    return s.index < 0 && NavOf(s) ? s.walker.get() : nullptr;
}

int NavigationSystem::JoinedCount(ObjectId scene) {
    SceneNav* nav = FindNav(scene);
    return nav ? nav->crowd->ActiveCount() + nav->walkers : -1;
}

void NavigationSystem::Leave(AgentState& s) {
    if (SceneNav* nav = NavOf(s)) {
        if (s.index >= 0)
            nav->crowd->Remove(s.index);
        else
            --nav->walkers;
    }
    if (s.walker) s.walker->Drop();
    s.joined = false;
    s.index = -1;
    s.generation = 0;
    s.scene = {};
    s.navVersion = 0;
}

bool NavigationSystem::Join(NavMeshAgent& agent) {
    AgentState& s = *agent.state_;
    const ObjectId scene = agent.GetGameObject().GetScene().Id();
    if (s.scene == scene && NavOf(s) && (s.index < 0) == WalksItself(agent)) return true;
    Leave(s);
    SceneNav* nav = FindNav(scene);
    Transform& t = agent.GetTransform();
    NearestPoint near;
    if (!nav || !nav->mesh->FindNearestWithin(t.Position(), kPlaceDistance, near) ||
        near.horizontalDistance > kPlaceDistance) {
        s.retryWait = std::min(kLongestRetryWait, std::max(1u, s.retryWait * 2));
        s.retryAt = updates_ + s.retryWait;
        s.failedAtVersion = t.WorldVersion();
        s.failedAtGeneration = nextGeneration_;
        return false;
    }
    if (WalksItself(agent)) {
        if (!s.walker) s.walker = std::make_unique<Walker>();
        s.walker->Place(near);
        s.index = -1;
        ++nav->walkers;
    } else {
        s.index = nav->crowd->Add(near.point, SettingsOf(agent));
        if (s.index < 0) return false;
    }
    s.joined = true;
    s.retryWait = 0;
    s.scene = scene;
    s.generation = nav->generation;
    s.navVersion = 0;
    const Vec3 at = t.Position();
    const Vec3 placed{near.point.x, at.y, near.point.z};
    if (!(placed == at)) t.SetPosition(placed);
    s.lastWritten = placed;
    // A destination survives a move or a new bake; it is planned again from here. One that
    // no longer has a mesh near it ends the walk where the agent stands.
    if (s.hasDestination && !s.arrived && !RequestPath(agent, s.requested)) {
        s.arrived = true;
        agent.remaining_ = 0;
    }
    return true;
}

// JoinOrWait, BeforeCrowd and AfterCrowd run for every agent in every frame and are made
// part of the frame loop: as calls, passing and reloading their state cost more than a
// walking agent's step itself.
[[gnu::always_inline]] inline SceneNav* NavigationSystem::JoinOrWait(NavMeshAgent& agent) {
    AgentState& s = *agent.state_;
    // Joined once, it waits for nothing (a failed join clears it). Still where it joined, as
    // in most updates, it has nothing to do: Join's own first test, without the call.
    if (s.joined) {
        if (s.scene == agent.GetGameObject().GetScene().Id())
            if (SceneNav* nav = NavOf(s); nav && (s.index < 0) == WalksItself(agent)) return nav;
        return Join(agent) ? NavOf(s) : nullptr;
    }
    if (s.retryWait > 0 && updates_ < s.retryAt &&
        agent.GetTransform().WorldVersion() == s.failedAtVersion &&
        nextGeneration_ == s.failedAtGeneration)
        return nullptr;
    return Join(agent) ? NavOf(s) : nullptr;
}

bool NavigationSystem::RequestPath(NavMeshAgent& agent, Vec3 target) {
    AgentState& s = *agent.state_;
    SceneNav* nav = NavOf(s);
    if (!nav) return false;
    SceneNavMesh& mesh = *nav->mesh;
    NearestPoint near;
    if (!mesh.FindNearestWithin(target, kTargetDistance, near) ||
        near.horizontalDistance > kTargetDistance)
        return false;
    if (s.index >= 0) {
        if (!nav->crowd->RequestTarget(s.index, near)) return false;
    } else {
        s.walker->Request(near);
    }
    s.requested = target;
    s.destination = near.point;
    s.hasDestination = true;
    s.arrived = false;
    agent.remaining_ = Distance2D(agent.GetTransform().Position(), near.point);
    return true;
}

bool NavigationSystem::Place(NavMeshAgent& agent, Vec3 position) {
    AgentState& s = *agent.state_;
    SceneNav* nav = FindNav(agent.GetGameObject().GetScene().Id());
    NearestPoint near;
    if (!nav || !nav->mesh->FindNearestWithin(position, kPlaceDistance, near) ||
        near.horizontalDistance > kPlaceDistance)
        return false;
    Leave(s);
    agent.GetTransform().SetPosition({near.point.x, position.y, near.point.z});
    return Join(agent);
}

[[gnu::always_inline]] inline SceneNav* NavigationSystem::BeforeCrowd(NavMeshAgent& agent) {
    AgentState& s = *agent.state_;
    SceneNav* nav = JoinOrWait(agent);
    if (!nav) return nullptr;
    Transform& t = agent.GetTransform();
    // Untouched since the update wrote it, the transform stands where the agent does.
    if (t.WorldVersion() != s.writtenVersion) {
        const Vec3 at = t.Position();
        const float moved = Distance2D(at, s.lastWritten);
        if (moved > kSlideLimit) {
            Leave(s);
            if (!Join(agent)) return nullptr;
            nav = NavOf(s);
        } else if (moved > kMovedOutside) {
            const Vec3 slid =
                s.index >= 0 ? nav->crowd->Slide(s.index, at) : s.walker->Slide(*nav->mesh, at);
            const Vec3 placed{slid.x, at.y, slid.z};
            if (!(placed == at)) t.SetPosition(placed);
            s.lastWritten = placed;
        }
    }
    return nav;
}

// A crowd's agent reads what the crowd made of it; one that walks itself takes its step here.
template <bool kCrowd>
[[gnu::always_inline]] inline void NavigationSystem::AfterCrowd(NavMeshAgent& agent, SceneNav& nav,
                                                                float dt) {
    AgentState& s = *agent.state_;
    SceneCrowd* crowd = nullptr;
    Walker* walker = nullptr;
    Vec3 position;
    if constexpr (kCrowd) {
        crowd = nav.crowd.get();
        const float* p = crowd->Agent(s.index).npos;
        position = {p[0], p[1], p[2]};
    } else {
        walker = s.walker.get();
        walker->Update(*nav.mesh, {agent.speed(), agent.acceleration(), agent.isStopped()}, dt);
        position = walker->Position();
    }
    Transform& t = agent.GetTransform();
    // The heading this update wrote last stands while nobody else moved the transform;
    // once the agent faces its travel there is nothing to write.
    const bool untouched = t.WorldVersion() == s.writtenVersion;
    const Vec3 at = t.Position();
    const Vec3 now{position.x, at.y, position.z};
    // now == at, knowing that their heights are the same float.
    if (now.x != at.x || now.z != at.z || !(at.y == at.y)) t.SetPosition(now);
    s.lastWritten = now;

    // Read after the write, so that nothing of it is held across the call.
    Vec3 velocity, facing;
    bool pending = false, valid = false;
    if constexpr (kCrowd) {
        const dtCrowdAgent& ag = crowd->Agent(s.index);
        velocity = facing = {ag.vel[0], 0, ag.vel[2]};
        pending = crowd->Pending(s.index);
        valid = ag.targetState == DT_CROWDAGENT_TARGET_VALID;
    } else {
        velocity = walker->Velocity();
        facing = walker->Direction();
        pending = walker->Pending();
        valid = walker->HasPath();
    }
    if (!untouched) {
        s.heading = Heading(t);
        s.faces = false;
    }
    if (velocity.x * velocity.x + velocity.z * velocity.z > 1e-6f && dt > 0) {
        // Walking a straight stretch, the direction (and so the heading) stays the same. A
        // walker's direction that has not changed since it was last compared compares the
        // same again: a unit vector is parallel to, and points along, itself.
        bool compare = true;
        if constexpr (!kCrowd) {
            compare = s.travelTurns != walker->Turns();
            s.travelTurns = walker->Turns();
        } else {
            s.travelTurns = 0;
        }
        if (compare && (facing.x * s.travel.z != facing.z * s.travel.x ||
                        facing.x * s.travel.x + facing.z * s.travel.z <= 0)) {
            s.travel = facing;
            s.travelHeading = std::atan2(facing.x, facing.z) * kRad2Deg;
            s.faces = false;
        }
        // Facing its travel, the agent has nothing to write until either changes.
        if (!s.faces) {
            const float delta = Mathf::DeltaAngle(s.heading, s.travelHeading);
            const float limit = std::max(0.0f, agent.angularSpeed()) * dt;
            const float turn = std::clamp(delta, -limit, limit);
            if (std::fabs(turn) > kStillTurn)
                s.heading = Turn(t, turn);
            else
                s.faces = std::fabs(delta) <= kStillTurn;
        }
    }
    s.writtenVersion = t.WorldVersion();

    if (!s.hasDestination || s.arrived) return;
    if (pending) {
        agent.remaining_ = Distance2D(now, s.destination);
        return;
    }
    if (valid) {
        if constexpr (kCrowd)
            agent.remaining_ = crowd->RemainingPath(s.index);
        else
            agent.remaining_ = walker->Remaining();
    }
    // No path at all: the walk ends where the agent stands.
    if (!valid || agent.remaining_ <= std::max(agent.stoppingDistance(), kArrived)) {
        s.arrived = true;
        agent.remaining_ = 0;
        if constexpr (kCrowd)
            crowd->StopAt(s.index);
        else
            walker->Drop();
    }
}

void NavigationSystem::OnDelayedCalls() {
    if (agents_.empty()) return;
    ++updates_;
    const float dt = Time::deltaTime();
    // Agents join, leave and move here without calling out to scripts, so the list is stable.
    // One that walks itself meets no other: it is done in one go.
    bool crowded = false;
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get(); a && ActiveAndEnabled(*a)) {
            SceneNav* nav = BeforeCrowd(*a);
            if (!nav) continue;
            if (const int index = a->state_->index; index < 0) {
                AfterCrowd<false>(*a, *nav, dt);
            } else {
                nav->crowd->Configure(index, SettingsOf(*a));
                crowded = true;
            }
        }
    if (!crowded) return;
    if (dt > 0)
        for (auto& nav : scenes_)
            if (nav.crowd->ActiveCount() > 0) nav.crowd->Update(dt);
    for (auto& ref : agents_)
        if (NavMeshAgent* a = ref.Get(); a && ActiveAndEnabled(*a) && a->state_->index >= 0)
            if (SceneNav* nav = NavOf(*a->state_)) AfterCrowd<true>(*a, *nav, dt);
}

AgentState::~AgentState() {
    if (!joined) return;
    if (auto* nav = Runtime::TryGet<NavigationSystem>()) nav->Leave(*this);
}

}  // namespace Engine::Nav
