#pragma once
// Walkable-area meshes, one per scene, baked from a level's floor and walls, and the
// queries over every loaded mesh. Positions are world coordinates; results lie on the
// floor plane (the mesh is built to coincide with the floor, not a cell above it).

#include <stdexcept>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Scene;

struct NavMeshBakeInput {
    // Floor triangles (any winding); only triangles flatter than maxSlopeDegrees are walkable.
    std::vector<Vec3> floorVertices;
    std::vector<int> floorTriangles;  // three vertex indices per triangle
    // Solid boxes (walls) that block the floor below and within agentHeight under them.
    // They are not walked on: only their footprint is removed from the floor.
    struct Box {
        Vec3 center;
        Vec3 halfExtents;
        float yawDegrees = 0;  // about the vertical axis, clockwise seen from above
    };
    std::vector<Box> obstacles;
    float agentRadius = 0.3f;  // clearance kept from walls and floor edges
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float maxSlopeDegrees = 45.0f;
    float cellSize = 0.2f;       // horizontal resolution
    float cellHeight = 0.1f;     // vertical resolution
    float minRegionArea = 0.5f;  // square metres; smaller isolated islands are dropped
};

// Every loaded scene's mesh as one triangle list.
struct NavMeshTriangulation {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
};

struct NavMeshHit {
    Vec3 position;
    Vec3 normal;         // up for a sampled point; the wall's outward normal for a ray hit
    float distance = 0;  // from the query's source
    bool hit = false;
};

// A bake that Recast or Detour refuses, or malformed bake input.
class NavMeshBakeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class NavMesh {
  public:
    // Builds `scene`'s mesh, replacing an earlier one; the mesh goes when the scene unloads.
    // Throws NavMeshBakeError (the scene's mesh is then unchanged).
    static void Bake(Scene& scene, const NavMeshBakeInput& input);
    static void Clear(Scene& scene);
    static bool HasMesh(const Scene& scene);

    static NavMeshTriangulation CalculateTriangulation();

    // Nearest mesh point within maxDistance horizontally (vertically at least the agent's
    // height, so a point at body height still finds the floor under it).
    static bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance);
    // Walks the straight line along the mesh; true and the first boundary crossed when it is
    // blocked (also when `from` is off the mesh: the hit is then `from` itself). False when
    // the line is clear (hit.position = `to`) or no mesh is loaded.
    static bool Raycast(Vec3 from, Vec3 to, NavMeshHit& hit);
    // The point nearest to `to` that a walker starting at `from` reaches without leaving the
    // mesh, sliding along its edges; the height of `from` is kept. Starting off the mesh, the
    // walk starts from the nearest mesh point. With no mesh near `from`, returns `to`.
    static Vec3 MoveAlongSurface(Vec3 from, Vec3 to);
    // True when a mesh point lies within `tolerance` of p horizontally.
    static bool IsOnWalkableArea(Vec3 p, float tolerance);
    // Whether a walker at `from` can walk to `to` over the mesh, however long the way. Each
    // point stands for the nearest mesh point within `maxDistance` horizontally; false when
    // either has none or the two lie on different scenes' meshes. The first question after
    // a bake walks the whole mesh once; later ones cost two nearest-point queries.
    static bool IsReachable(Vec3 from, Vec3 to, float maxDistance);
};

}  // namespace Engine
