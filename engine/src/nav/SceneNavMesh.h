#pragma once
// One scene's baked mesh with its query object and scratch space, so that queries
// allocate nothing.

#include <array>
#include <memory>
#include <string_view>

#include "engine/NavMesh.h"
#include "nav/DetourHandles.h"

namespace Engine::Nav {

struct NearestPoint {
    dtPolyRef ref = 0;
    Vec3 point;
    float horizontalDistance = 0;
};

class SceneNavMesh {
  public:
    // Throws NavMeshBakeError.
    static std::unique_ptr<SceneNavMesh> Bake(const NavMeshBakeInput& input,
                                              std::string_view owner);

    dtNavMesh& Mesh() { return *mesh_; }
    dtNavMeshQuery& Query() { return *query_; }
    const dtQueryFilter& Filter() const { return filter_; }
    float AgentRadius() const { return agentRadius_; }
    float AgentHeight() const { return agentHeight_; }
    float CellSize() const { return cellSize_; }

    // Nearest polygon point within `halfExtents` of p; false when there is none.
    bool FindNearest(Vec3 p, Vec3 halfExtents, NearestPoint& out) const;
    // Vertical half extent that finds the floor from anywhere in an agent's height.
    Vec3 Extents(float horizontal) const;

    bool Raycast(const NearestPoint& start, Vec3 to, float& t, Vec3& normal);
    Vec3 MoveAlongSurface(const NearestPoint& start, Vec3 to);
    void AppendTriangulation(NavMeshTriangulation& out) const;

  private:
    SceneNavMesh() = default;
    static constexpr int kMaxNodes = 2048;
    static constexpr int kMaxVisited = 64;

    NavMeshPtr mesh_;
    QueryPtr query_;
    dtQueryFilter filter_;
    float agentRadius_ = 0, agentHeight_ = 0, cellSize_ = 0;
    std::array<dtPolyRef, kMaxVisited> visited_{};
};

}  // namespace Engine::Nav
