#pragma once
// One scene's DetourCrowd: agent slots, their steering settings and path progress.

#include <array>

#include "engine/Math.h"
#include "nav/DetourHandles.h"
#include "nav/SceneNavMesh.h"

namespace Engine::Nav {

struct CrowdAgentSettings {
    float radius = 0.3f;
    float height = 2;
    float speed = 3.5f;
    float acceleration = 8;
    bool stopped = false;
};

class SceneCrowd {
  public:
    static constexpr int kMaxAgents = 128;
    static constexpr float kMaxAgentRadius = 1.0f;

    // Throws NavMeshBakeError when Detour cannot set the crowd up.
    explicit SceneCrowd(SceneNavMesh& mesh);

    SceneNavMesh& Mesh() { return mesh_; }
    // `onMesh` must be a mesh point; -1 when every slot is taken.
    int Add(Vec3 onMesh, const CrowdAgentSettings& settings);
    void Remove(int index);
    void Configure(int index, const CrowdAgentSettings& settings);
    bool RequestTarget(int index, const NearestPoint& target);
    // Moves the agent over the surface toward `to`, as if it had walked there, keeping its
    // path; returns where it ends up (short of `to` when a boundary is in the way).
    Vec3 Slide(int index, Vec3 to);
    // Ends the walk and the agent's motion at once.
    void StopAt(int index);
    void Update(float dt);

    const dtCrowdAgent& Agent(int index) const { return *crowd_->getAgent(index); }
    int ActiveCount() const;
    // Length of the planned path from the agent's position to its path's end (the reachable
    // point nearest to the target).
    float RemainingPath(int index);

  private:
    static constexpr int kMaxStraight = 32;
    SceneNavMesh& mesh_;
    CrowdPtr crowd_;
    std::array<CrowdAgentSettings, kMaxAgents> settings_{};
    std::array<float, kMaxStraight * 3> straight_{};
};

}  // namespace Engine::Nav
