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

}  // namespace

SceneCrowd::SceneCrowd(SceneNavMesh& mesh) : mesh_(mesh), crowd_(dtAllocCrowd()) {
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, &mesh.Mesh()))
        throw NavMeshBakeError("the crowd for the nav mesh could not be set up");
    // Detour's default avoidance samples 75 velocities per agent and frame; 22 steer as well
    // between a few units in rooms, at a third of the cost.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

int SceneCrowd::Add(Vec3 onMesh, const CrowdAgentSettings& settings) {
    dtCrowdAgentParams params{};
    params.radius = std::clamp(settings.radius, 0.01f, kMaxAgentRadius);
    params.height = settings.height;
    params.maxAcceleration = settings.acceleration;
    params.maxSpeed = settings.stopped ? 0 : settings.speed;
    params.collisionQueryRange = params.radius * 12;
    params.pathOptimizationRange = params.radius * 30;
    params.updateFlags = kAvoiding;
    int index = crowd_->addAgent(&onMesh.x, &params);
    if (index >= 0) settings_[size_t(index)] = settings;
    return index;
}

void SceneCrowd::Remove(int index) {
    crowd_->removeAgent(index);
}

int SceneCrowd::ActiveCount() const {
    int n = 0;
    for (int i = 0; i < kMaxAgents; ++i)
        n += crowd_->getAgent(i)->active ? 1 : 0;
    return n;
}

void SceneCrowd::Configure(int index, const CrowdAgentSettings& settings) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(index);
    if (!ag || !ag->active) return;
    settings_[size_t(index)] = settings;
    dtCrowdAgentParams& p = ag->params;
    p.radius = std::clamp(settings.radius, 0.01f, kMaxAgentRadius);
    p.height = settings.height;
    p.maxAcceleration = std::max(0.0f, settings.acceleration);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
}

bool SceneCrowd::RequestTarget(int index, const NearestPoint& target) {
    return crowd_->requestMoveTarget(index, target.ref, &target.point.x);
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
    if (dtCrowdAgent* ag = crowd_->getEditableAgent(index)) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

// Detour slows an agent down linearly over the last two radii of its path, so it creeps up
// on the goal and never quite reaches it. Instead each agent brakes only as hard as its
// acceleration needs to stop at the goal (and no later than the goal): its top speed is
// scaled so that Detour's slow-down yields that braking speed. Avoidance is left out over
// that last stretch, since it samples velocities up to the scaled top speed.
void SceneCrowd::Update(float dt) {
    for (int i = 0; i < kMaxAgents; ++i) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(i);
        if (!ag || !ag->active) continue;
        const CrowdAgentSettings& s = settings_[size_t(i)];
        float maxSpeed = s.stopped ? 0 : s.speed;
        unsigned char flags = kAvoiding;
        if (!s.stopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID && PathEndInSight(*ag)) {
            const float d = dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]);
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
    const float* target = ag.corridor.getTarget();
    if (ag.ncorners == 0) return dtVdist2D(ag.npos, target);
    if (PathEndInSight(ag)) {
        float sum = dtVdist2D(ag.npos, &ag.cornerVerts[0]);
        for (int i = 1; i < ag.ncorners; ++i)
            sum += dtVdist2D(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
        return sum;
    }
    // More corners than the crowd keeps: walk the whole corridor.
    int count = 0;
    crowd_->getNavMeshQuery()->findStraightPath(ag.npos, target, ag.corridor.getPath(),
                                                ag.corridor.getPathCount(), straight_.data(),
                                                nullptr, nullptr, &count, kMaxStraight);
    if (count == 0) return dtVdist2D(ag.npos, target);
    float sum = 0;
    for (int i = 1; i < count; ++i)
        sum += dtVdist2D(&straight_[(i - 1) * 3], &straight_[i * 3]);
    if (count == kMaxStraight) sum += dtVdist2D(&straight_[(count - 1) * 3], target);
    return sum;
}

}  // namespace Engine::Nav
