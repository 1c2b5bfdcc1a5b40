#pragma once
// One scene's DetourCrowd, for the agents that keep clear of each other: agent slots (as many
// as the scene asks for: the crowd grows, keeping every slot's index), their steering
// settings and path progress. A destination is handed to the crowd only as far as its path
// corridor can hold; a longer way is walked in stretches.

#include <vector>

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
    unsigned char avoidance = 1;  // parameter set: 0 low, 1 medium, 2 high quality
};

class SceneCrowd {
  public:
    static constexpr int kInitialCapacity = 32;
    static constexpr float kMaxAgentRadius = 1.0f;

    // Throws NavMeshBakeError when Detour cannot set the crowd up.
    explicit SceneCrowd(SceneNavMesh& mesh, int capacity = kInitialCapacity);

    SceneNavMesh& Mesh() { return mesh_; }
    // `onMesh` must be a mesh point; -1 only when Detour refuses the agent.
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
    int ActiveCount() const { return active_; }
    int Capacity() const { return int(slots_.size()); }
    // A path is being planned (also a next stretch that the crowd has not planned yet).
    bool Pending(int index) const;
    // Length of the planned path from the agent's position to its path's end (the reachable
    // point nearest to the target); beyond a stretch, the straight way on to the target.
    float RemainingPath(int index);

  private:
    // Polygons a stretch may span: far below the corridor's 256, which the crowd's merge of
    // a planned path with the walked one must stay under.
    static constexpr int kStretchPolys = 128;
    // A stretch is planned on once its end is this close.
    static constexpr float kRestretchDistance = 2.0f;

    struct Slot {
        CrowdAgentSettings settings;
        NearestPoint target;   // the destination asked for
        bool stretch = false;  // walking toward a stretch end short of the target
        float beyond = 0;      // straight distance from the stretch end to the target
        // The path from the last corner the crowd keeps to the end, kept while that corner
        // and the corridor stay the same.
        float tail = 0;
        float tailFrom[3] = {};
        int tailCount = -1;
        dtPolyRef tailLast = 0;
    };

    CrowdPtr MakeCrowd(int capacity) const;
    void Grow();
    // Hands the crowd the target, or the end of the stretch toward it that its corridor holds.
    bool Aim(int index);

    SceneNavMesh& mesh_;
    CrowdPtr crowd_;
    std::vector<Slot> slots_;
    std::vector<dtPolyRef> plan_;
    int active_ = 0;
};

}  // namespace Engine::Nav
