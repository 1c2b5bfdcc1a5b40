#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/NavMesh.h"
#include "engine/Runtime.h"
#include "nav/NavigationSystem.h"

namespace Engine {
namespace {
// The filter's own test, which this Detour build keeps out of line and unexported.
bool Passes(const dtQueryFilter& filter, const dtPoly& poly) {
    return (poly.flags & filter.getIncludeFlags()) != 0 &&
           (poly.flags & filter.getExcludeFlags()) == 0;
}

// A walk over the polygons' links rather than a path search: the links (tile borders
// included) are the whole truth, and no node pool or path buffer bounds the answer.
bool Linked(const dtNavMesh& mesh, const dtQueryFilter& filter, dtPolyRef from, dtPolyRef to) {
    if (from == to) return true;
    std::unordered_set<dtPolyRef> seen{from};
    std::vector<dtPolyRef> open{from};
    while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        for (unsigned i = poly->firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
            const dtPolyRef next = tile->links[i].ref;
            if (!next || !seen.insert(next).second) continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(next, &nextTile, &nextPoly);
            if (!Passes(filter, *nextPoly)) continue;
            if (next == to) return true;
            open.push_back(next);
        }
    }
    return false;
}
}  // namespace

bool NavMesh::IsReachable(Vec3 from, Vec3 to, float maxDistance) {
    auto* nav = Runtime::TryGet<Nav::NavigationSystem>();
    if (!nav || !(maxDistance >= 0)) return false;
    const float reach = std::max(maxDistance, 1e-3f);
    Nav::SceneNavMesh* fromMesh = nullptr;
    Nav::SceneNavMesh* toMesh = nullptr;
    Nav::NearestPoint start, end;
    if (!nav->FindNearest(from, reach, fromMesh, start) || start.horizontalDistance > maxDistance ||
        !nav->FindNearest(to, reach, toMesh, end) || end.horizontalDistance > maxDistance ||
        fromMesh != toMesh)
        return false;
    return Linked(fromMesh->Mesh(), fromMesh->Filter(), start.ref, end.ref);
}

}  // namespace Engine
