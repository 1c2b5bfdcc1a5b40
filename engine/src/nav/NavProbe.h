#pragma once
// Entry points into the navigation internals for tests and tools, free of Detour types.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace Engine {
class Scene;
}

namespace Engine::Nav {

// Agents on `scene`'s mesh (in its crowd or walking themselves); -1 when it has no mesh.
int CrowdAgentCount(const Scene& scene);
// Scenes that have a nav mesh.
size_t MeshCount();
// The agents' frame update alone (what the delayed-calls phase runs).
void UpdateAgents();
// Nearest-polygon searches made on any mesh since start.
uint64_t NearestSearches();

// The nearest point of `scene`'s mesh within `horizontal` of p, by one search of the whole
// box (wide) or the way agents search (close box first); poly 0 when there is none.
struct NearestProbe {
    uint64_t poly = 0;
    Vec3 point;
    float horizontalDistance = 0;
};
NearestProbe NearestWide(const Scene& scene, Vec3 p, float horizontal);
NearestProbe NearestWithin(const Scene& scene, Vec3 p, float horizontal);

// A path search on `scene`'s mesh between the mesh points nearest `from` and `to` (within
// 2 m), as walkers search or as one search with the whole node budget: the polygons, the
// search's status bits and, for the one search, the nodes it opened; no polygons when
// either point is off the mesh.
struct PathProbe {
    std::vector<uint64_t> polys;
    uint32_t status = 0;
    int nodes = 0;
};
PathProbe SearchPath(const Scene& scene, Vec3 from, Vec3 to, bool wholeBudget);
// The nodes of the pool a walker's search tries first.
int QuickPathNodes();

}  // namespace Engine::Nav
