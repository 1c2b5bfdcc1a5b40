#pragma once
// One scene's baked mesh with its query object and scratch space, so that queries
// allocate nothing.

#include <array>
#include <cstdint>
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
    // FindNearest(p, Extents(horizontal), out), the same point, mostly for much less: a
    // wide box meets many polygons, and the nearest is nearly always close by.
    bool FindNearestWithin(Vec3 p, float horizontal, NearestPoint& out) const;

    bool Raycast(const NearestPoint& start, Vec3 to, float& t, Vec3& normal);
    // `endPoly`, when given, receives the polygon the walk ends on.
    Vec3 MoveAlongSurface(const NearestPoint& start, Vec3 to, dtPolyRef* endPoly = nullptr);
    // A* from `start` (on polygon `startPoly`) toward `end`: at most `maxPath` polygons into
    // `path`, `count` of them; the status tells a partial result and why. The same path as
    // one search with the whole node budget gives.
    dtStatus FindPath(dtPolyRef startPoly, Vec3 start, const NearestPoint& end, dtPolyRef* path,
                      int& count, int maxPath);
    // The path pulled tight from `from` to `to` through `path`: points (x, y, z each), the
    // polygon entered at each and their flags, in scratch space valid until the next call;
    // returns how many (at most kMaxStraight, the first of them `from`).
    int StraightPath(Vec3 from, Vec3 to, const dtPolyRef* path, int count, const float*& points,
                     const dtPolyRef*& polys, const unsigned char*& flags);
    Vec3 ClosestPoint(dtPolyRef poly, Vec3 p) const;
    static constexpr int kMaxStraight = 256;
    // Most searches open a few hundred nodes, nearly all fewer than this: a pool this size
    // is tried first, as every search starts by clearing its pool's table, which grows with
    // the pool.
    static constexpr int kQuickNodes = 2048;
    // Nearest-polygon searches made on any mesh since start.
    static uint64_t NearestSearches() { return nearestSearches_; }
    void AppendTriangulation(NavMeshTriangulation& out) const;

  private:
    SceneNavMesh() = default;
    static uint64_t nearestSearches_;
    bool Nearest(Vec3 p, Vec3 halfExtents, NearestPoint& out) const;
    // Nodes one search may open: enough to cross a large level of rooms.
    static constexpr int kMaxNodes = 8192;
    static constexpr int kMaxVisited = 64;

    NavMeshPtr mesh_;
    QueryPtr query_;
    QueryPtr quickQuery_;  // kQuickNodes, for FindPath alone
    dtQueryFilter filter_;
    float agentRadius_ = 0, agentHeight_ = 0, cellSize_ = 0;
    std::array<dtPolyRef, kMaxVisited> visited_{};
    std::array<float, kMaxStraight * 3> straightPoints_{};
    std::array<dtPolyRef, kMaxStraight> straightPolys_{};
    std::array<unsigned char, kMaxStraight> straightFlags_{};
};

}  // namespace Engine::Nav
