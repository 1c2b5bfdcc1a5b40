/*
 * Keeps an agent's settings and passes its walk on to NavigationSystem, which finds from state_
 * either a crowd slot or the agent's own walker. The queries ask for the crowd first, then the
 * walker, and give an answer for an agent at rest or waiting when there is neither. Enabling
 * registers the agent and tries to join a mesh; disabling and destroying undo both.
 */
#include "engine/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "nav/AgentState.h"
#include "nav/NavigationSystem.h"

namespace Engine {
using Nav::NavigationSystem;

namespace {
// NaN and both infinities become 0, as does a negative value, so the settings stay finite and at
// least 0.
float NonNegative(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}
}  // namespace

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<Nav::AgentState>()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::SetSpeed(float v) {
    speed_ = NonNegative(v);
}
void NavMeshAgent::SetAngularSpeed(float v) {
    angularSpeed_ = NonNegative(v);
}
void NavMeshAgent::SetAcceleration(float v) {
    acceleration_ = NonNegative(v);
}
void NavMeshAgent::SetStoppingDistance(float v) {
    stoppingDistance_ = NonNegative(v);
}
void NavMeshAgent::SetRadius(float v) {
    radius_ = NonNegative(v);
}
void NavMeshAgent::SetHeight(float v) {
    height_ = NonNegative(v);
}
void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!IsActiveAndEnabled()) return false;
    auto& nav = Runtime::Get<NavigationSystem>();
    if (nav.Join(*this)) return nav.RequestPath(*this, target);
    // Off the mesh: kept for when the agent is put on it.
    Nav::AgentState& s = *state_;
    // With no mesh to plan on, the raw target stands in for the planned point too.
    s.requested = s.destination = target;
    s.hasDestination = true;
    s.arrived = false;
    const Vec3 at = GetTransform().Position();
    // Straight-line distance over the ground, height left out: 3 along x and 4 along z give 5.
    remaining_ = std::hypot(at.x - target.x, at.z - target.z);
    // False means that no path was asked for, not that the target is lost: hasDestination stays
    // set and pathPending can report the wait.
    return false;
}

Vec3 NavMeshAgent::destination() const {
    return state_->hasDestination ? state_->destination : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
    Nav::AgentState& s = *state_;
    if (auto* nav = Runtime::TryGet<NavigationSystem>()) {
        // The mover is stopped as well as the flags cleared; the flags alone would leave it with
        // its old target.
        if (auto* crowd = nav->CrowdOf(s)) crowd->StopAt(s.index);
        if (auto* walker = nav->WalkerOf(s)) walker->Drop();
    }
    s.hasDestination = false;
    s.arrived = false;
    remaining_ = 0;
}

bool NavMeshAgent::pathPending() const {
    const Nav::AgentState& s = *state_;
    if (!s.hasDestination || s.arrived) return false;
    auto* nav = Runtime::TryGet<NavigationSystem>();
    if (auto* crowd = nav ? nav->CrowdOf(s) : nullptr) return crowd->Pending(s.index);
    if (auto* walker = nav ? nav->WalkerOf(s) : nullptr) return walker->Pending();
    return true;  // waiting to be put back on the mesh
}

bool NavMeshAgent::hasPath() const {
    const Nav::AgentState& s = *state_;
    if (!s.hasDestination || s.arrived) return false;
    auto* nav = Runtime::TryGet<NavigationSystem>();
    // Stricter than having a destination: a crowd agent needs a valid target state, a walker a
    // path with no request still pending.
    if (auto* crowd = nav ? nav->CrowdOf(s) : nullptr)
        return crowd->Agent(s.index).targetState == DT_CROWDAGENT_TARGET_VALID;
    auto* walker = nav ? nav->WalkerOf(s) : nullptr;
    return walker && walker->HasPath() && !walker->Pending();
}

Vec3 NavMeshAgent::velocity() const {
    auto* nav = Runtime::TryGet<NavigationSystem>();
    if (auto* crowd = nav ? nav->CrowdOf(*state_) : nullptr) {
        const float* v = crowd->Agent(state_->index).vel;
        // The crowd's vertical speed is dropped; the result is motion over the ground.
        return {v[0], 0, v[2]};
    }
    if (auto* walker = nav ? nav->WalkerOf(*state_) : nullptr) return walker->Velocity();
    return {};
}

bool NavMeshAgent::isOnNavMesh() const {
    auto* nav = Runtime::TryGet<NavigationSystem>();
    return nav && nav->NavOf(*state_);
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!IsActiveAndEnabled()) return false;
    return Runtime::Get<NavigationSystem>().Place(*this, position);
}

std::unique_ptr<Component> NavMeshAgent::Clone() const {
    // Settings only: the copy has its own fresh state_, without destination or crowd slot, as a
    // slot belongs to one agent.
    auto copy = std::make_unique<NavMeshAgent>();
    copy->speed_ = speed_;
    copy->angularSpeed_ = angularSpeed_;
    copy->acceleration_ = acceleration_;
    copy->stoppingDistance_ = stoppingDistance_;
    copy->radius_ = radius_;
    copy->height_ = height_;
    copy->stopped_ = stopped_;
    copy->avoidance_ = avoidance_;
    return copy;
}

void NavMeshAgent::OnEnable() {
    auto& nav = Runtime::Get<NavigationSystem>();
    nav.Register(*this);
    // The result is not needed: an agent that finds no mesh stays registered and enabled.
    nav.Join(*this);
}

void NavMeshAgent::OnDisable() {
    // Leaving the crowd drops the walk; enabling starts afresh where the agent then stands.
    if (auto* nav = Runtime::TryGet<NavigationSystem>()) {
        nav->Leave(*state_);
        nav->Unregister(*this);
    }
    // Cleared even when there is no system, so a re-enabled agent does not take up its old target.
    state_->hasDestination = false;
    state_->arrived = false;
    remaining_ = 0;
}

void NavMeshAgent::OnDestroy() {
    if (auto* nav = Runtime::TryGet<NavigationSystem>()) {
        nav->Leave(*state_);
        nav->Unregister(*this);
    }
}

}  // namespace Engine
