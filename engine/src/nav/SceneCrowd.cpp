#include "nav/SceneCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace Engine::Nav {
namespace {

constexpr unsigned char kSteering =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
constexpr unsigned char kAvoiding = kSteering | DT_CROWD_OBSTACLE_AVOIDANCE;

bool PathEndInSight(const dtCrowdAgent& ag) {
    return ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
}

float Ground(const float* a, const float* b) {
    return dtVdist2D(a, b);
}

void Apply(dtCrowdAgentParams& p, const CrowdAgentSettings& s) {
    p.radius = std::clamp(s.radius, 0.01f, SceneCrowd::kMaxAgentRadius);
    p.height = s.height;
    p.maxAcceleration = std::max(0.0f, s.acceleration);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.obstacleAvoidanceType = std::min<unsigned char>(s.avoidance, 2);
}

}  // namespace

CrowdPtr SceneCrowd::MakeCrowd(int capacity) const {
    CrowdPtr crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, kMaxAgentRadius, &mesh_.Mesh()))
        throw NavMeshBakeError("the crowd for the nav mesh could not be set up");
    // Detour's default avoidance samples 75 velocities per agent and frame; 22 steer as well
    // between a few units in rooms, at a third of the cost (medium). Low samples fewer, high
    // as many as Detour's default.
    dtObstacleAvoidanceParams medium = *crowd->getObstacleAvoidanceParams(0);
    medium.velBias = 0.5f;
    medium.adaptiveDivs = 5;
    medium.adaptiveRings = 2;
    medium.adaptiveDepth = 2;
    dtObstacleAvoidanceParams low = medium;
    low.adaptiveRings = 1;
    low.adaptiveDepth = 1;
    dtObstacleAvoidanceParams high = medium;
    high.adaptiveDivs = 7;
    high.adaptiveRings = 2;
    high.adaptiveDepth = 5;
    crowd->setObstacleAvoidanceParams(0, &low);
    crowd->setObstacleAvoidanceParams(1, &medium);
    crowd->setObstacleAvoidanceParams(2, &high);
    return crowd;
}

SceneCrowd::SceneCrowd(SceneNavMesh& mesh, int capacity)
    : mesh_(mesh), crowd_(MakeCrowd(capacity)), slots_(size_t(capacity)) {
    plan_.resize(kStretchPolys);
}

// A crowd twice the size takes every agent in its own slot: Detour hands out the lowest free
// slot, so the agents are added in slot order, with stand-ins for the free slots between.
void SceneCrowd::Grow() {
    const int old = Capacity();
    CrowdPtr bigger = MakeCrowd(old * 2);
    std::vector<int> standIns;
    const dtCrowdAgent* anyone = nullptr;
    for (int i = 0; i < old && !anyone; ++i)
        if (crowd_->getAgent(i)->active) anyone = crowd_->getAgent(i);
    for (int i = 0; i < old; ++i) {
        const dtCrowdAgent& o = *crowd_->getAgent(i);
        if (!o.active) {
            bigger->addAgent(anyone->npos, &anyone->params);
            standIns.push_back(i);
            continue;
        }
        bigger->addAgent(o.npos, &o.params);
        dtCrowdAgent& n = *bigger->getEditableAgent(i);
        n.corridor.reset(o.corridor.getFirstPoly(), o.npos);
        n.corridor.setCorridor(o.corridor.getTarget(), o.corridor.getPath(),
                               o.corridor.getPathCount());
        dtVcopy(n.npos, o.npos);
        dtVcopy(n.vel, o.vel);
        dtVcopy(n.dvel, o.dvel);
        dtVcopy(n.nvel, o.nvel);
        n.desiredSpeed = o.desiredSpeed;
        n.partial = o.partial;
        n.topologyOptTime = o.topologyOptTime;
        if (o.targetState == DT_CROWDAGENT_TARGET_VALID) {
            n.targetState = o.targetState;
            n.targetRef = o.targetRef;
            dtVcopy(n.targetPos, o.targetPos);
            n.targetReplan = o.targetReplan;
            n.targetReplanTime = o.targetReplanTime;
        } else if (o.targetState != DT_CROWDAGENT_TARGET_NONE &&
                   o.targetState != DT_CROWDAGENT_TARGET_FAILED) {
            // Planned by the old crowd's queue: asked again of the new one.
            bigger->requestMoveTarget(i, o.targetRef, o.targetPos);
        } else {
            n.targetState = o.targetState;
        }
    }
    for (int i : standIns)
        bigger->removeAgent(i);
    crowd_ = std::move(bigger);
    slots_.resize(size_t(old) * 2);
}

int SceneCrowd::Add(Vec3 onMesh, const CrowdAgentSettings& settings) {
    if (active_ == Capacity()) Grow();
    dtCrowdAgentParams params{};
    Apply(params, settings);
    params.maxSpeed = settings.stopped ? 0 : settings.speed;
    params.updateFlags = kAvoiding;
    const int index = crowd_->addAgent(&onMesh.x, &params);
    if (index >= 0) {
        ++active_;
        slots_[size_t(index)] = Slot{};
        slots_[size_t(index)].settings = settings;
    }
    return index;
}

void SceneCrowd::Remove(int index) {
    if (crowd_->getAgent(index)->active) --active_;
    crowd_->removeAgent(index);
}

void SceneCrowd::Configure(int index, const CrowdAgentSettings& settings) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    if (!ag || !ag->active) return;
    slots_[size_t(index)].settings = settings;
    Apply(ag->params, settings);
}

bool SceneCrowd::Aim(int index) {
    Slot& slot = slots_[size_t(index)];
    const dtCrowdAgent& ag = Agent(index);
    slot.stretch = false;
    slot.beyond = 0;
    slot.tailCount = -1;
    int count = 0;
    const dtStatus status =
        mesh_.FindPath(ag.corridor.getFirstPoly(), Vec3{ag.npos[0], ag.npos[1], ag.npos[2]},
                       slot.target, plan_.data(), count, kStretchPolys);
    if (dtStatusFailed(status) || count == 0 || plan_[size_t(count - 1)] == slot.target.ref)
        return crowd_->requestMoveTarget(index, slot.target.ref, &slot.target.point.x);
    // Short of the target: aim at the nearest point of the last polygon the search reached.
    // The crowd plans its own path there, which its corridor holds.
    const dtPolyRef last = plan_[size_t(count - 1)];
    const Vec3 end = mesh_.ClosestPoint(last, slot.target.point);
    slot.stretch = (status & (DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL)) != 0;
    if (slot.stretch)
        slot.beyond = std::hypot(end.x - slot.target.point.x, end.z - slot.target.point.z);
    return crowd_->requestMoveTarget(index, last, &end.x);
}

bool SceneCrowd::RequestTarget(int index, const NearestPoint& target) {
    slots_[size_t(index)].target = target;
    return Aim(index);
}

Vec3 SceneCrowd::Slide(int index, Vec3 to) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    const float target[3] = {to.x, ag->npos[1], to.z};
    ag->corridor.movePosition(target, &mesh_.Query(), crowd_->getFilter(0));
    dtVcopy(ag->npos, ag->corridor.getPos());
    // Corners and neighbours refer to the old place; the next update finds them anew.
    ag->ncorners = 0;
    ag->boundary.reset();
    return {ag->npos[0], ag->npos[1], ag->npos[2]};
}

void SceneCrowd::StopAt(int index) {
    crowd_->resetMoveTarget(index);
    slots_[size_t(index)].stretch = false;
    if (dtCrowdAgent* ag = crowd_->getEditableAgent(index)) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

bool SceneCrowd::Pending(int index) const {
    const unsigned char st = Agent(index).targetState;
    return st == DT_CROWDAGENT_TARGET_REQUESTING || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Detour slows an agent down linearly over the last two radii of its path, so it creeps up
// on the goal and never quite reaches it. Instead each agent brakes only as hard as its
// acceleration needs to stop at the goal (and no later than the goal): its top speed is
// scaled so that Detour's slow-down yields that braking speed. Avoidance is left out over
// that last stretch, since it samples velocities up to the scaled top speed. The end of a
// stretch is no goal: the agent walks on through it.
void SceneCrowd::Update(float dt) {
    for (int i = 0; i < Capacity(); ++i) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        if (!ag || !ag->active) continue;
        Slot& slot = slots_[size_t(i)];
        const CrowdAgentSettings& s = slot.settings;
        const bool valid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
        if (slot.stretch && valid && PathEndInSight(*ag) &&
            Ground(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) < kRestretchDistance)
            Aim(i);
        float maxSpeed = s.stopped ? 0 : s.speed;
        unsigned char flags = kAvoiding;
        if (!s.stopped && !slot.stretch && valid && PathEndInSight(*ag)) {
            const float d = Ground(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
            const float slowRadius = ag->params.radius * 2;
            const float braking = std::sqrt(2 * std::max(0.0f, s.acceleration) * d);
            const float wanted = std::min({s.speed, braking, d / dt});
            if (d < slowRadius) {
                maxSpeed = d > 1e-6f ? wanted * slowRadius / d : 0;
                flags = kSteering;
            } else {
                maxSpeed = wanted;
            }
        }
        ag->params.maxSpeed = maxSpeed;
        ag->params.updateFlags = flags;
    }
    crowd_->update(dt, nullptr);
}

float SceneCrowd::RemainingPath(int index) {
    const dtCrowdAgent& ag = Agent(index);
    Slot& slot = slots_[size_t(index)];
    const float* target = ag.corridor.getTarget();
    if (ag.ncorners == 0) return Ground(ag.npos, target) + slot.beyond;
    float sum = Ground(ag.npos, &ag.cornerVerts[0]);
    for (int i = 1; i < ag.ncorners; ++i)
        sum += Ground(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    if (PathEndInSight(ag)) return sum + slot.beyond;
    // More corners than the crowd keeps: the rest of the pull is found again only when the
    // last kept corner or the corridor changes, not every frame.
    const float* from = &ag.cornerVerts[(ag.ncorners - 1) * 3];
    const int count = ag.corridor.getPathCount();
    const dtPolyRef last = ag.corridor.getLastPoly();
    if (slot.tailCount != count || slot.tailLast != last || !dtVequal(slot.tailFrom, from)) {
        const dtPolyRef* path = ag.corridor.getPath();
        int first = 0;
        for (int i = 0; i < count; ++i)
            if (path[i] == ag.cornerPolys[ag.ncorners - 1]) {
                first = i;
                break;
            }
        const float* points = nullptr;
        const dtPolyRef* polys = nullptr;
        const unsigned char* flags = nullptr;
        const Vec3 a{from[0], from[1], from[2]}, b{target[0], target[1], target[2]};
        const int n = mesh_.StraightPath(a, b, path + first, count - first, points, polys, flags);
        float tail = 0;
        for (int i = 1; i < n; ++i)
            tail += Ground(&points[(i - 1) * 3], &points[i * 3]);
        if (n == 0)
            tail = Ground(from, target);
        else if (!(flags[n - 1] & DT_STRAIGHTPATH_END))
            tail += Ground(&points[(n - 1) * 3], target);
        slot.tail = tail;
        slot.tailCount = count;
        slot.tailLast = last;
        dtVcopy(slot.tailFrom, from);
    }
    return sum + slot.tail + slot.beyond;
}

}  // namespace Engine::Nav
