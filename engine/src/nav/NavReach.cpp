#include <algorithm>
#include <cstdint>
#include <unordered_map>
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

// The pieces of each baked mesh that a walker cannot leave, labelled once per bake by a walk
// over the polygons' links rather than by path searches: the links (tile borders included)
// are the whole truth, no node pool or path buffer bounds the answer, and asking for many
// points costs one walk of the mesh.
class NavIslands final : public Subsystem {
  public:
    // The piece that holds `ref` on `nav`'s mesh; -1 for a polygon the filter refuses.
    int IslandOf(const Nav::SceneNav& nav, dtPolyRef ref) {
        const Labelling& labels = Labels(nav);
        const auto found = labels.find(ref);
        return found == labels.end() ? -1 : found->second;
    }

  private:
    using Labelling = std::unordered_map<dtPolyRef, int>;

    const Labelling& Labels(const Nav::SceneNav& nav) {
        // A bake's generation is never reused, so labels of a replaced mesh are only dropped.
        std::erase_if(meshes_, [](const Mesh& m) { return !IsLoaded(m.generation); });
        for (const Mesh& m : meshes_)
            if (m.generation == nav.generation) return m.labels;
        meshes_.push_back({nav.generation, Label(nav.mesh->Mesh(), nav.mesh->Filter())});
        return meshes_.back().labels;
    }

    static bool IsLoaded(uint64_t generation) {
        for (const Nav::SceneNav& s : Runtime::Get<Nav::NavigationSystem>().Scenes())
            if (s.generation == generation) return true;
        return false;
    }

    static Labelling Label(const dtNavMesh& mesh, const dtQueryFilter& filter) {
        Labelling labels;
        std::vector<dtPolyRef> open;
        int next = 0;
        for (int ti = 0; ti < mesh.getMaxTiles(); ++ti) {
            const dtMeshTile* tile = mesh.getTile(ti);
            if (!tile || !tile->header) continue;
            const dtPolyRef base = mesh.getPolyRefBase(tile);
            for (int pi = 0; pi < tile->header->polyCount; ++pi) {
                const dtPolyRef seed = base | dtPolyRef(pi);
                if (!Passes(filter, tile->polys[pi]) || labels.count(seed)) continue;
                const int island = next++;
                labels.emplace(seed, island);
                open.push_back(seed);
                while (!open.empty()) {
                    const dtPolyRef ref = open.back();
                    open.pop_back();
                    const dtMeshTile* t = nullptr;
                    const dtPoly* p = nullptr;
                    mesh.getTileAndPolyByRefUnsafe(ref, &t, &p);
                    for (unsigned l = p->firstLink; l != DT_NULL_LINK; l = t->links[l].next) {
                        const dtPolyRef to = t->links[l].ref;
                        if (!to || labels.count(to)) continue;
                        const dtMeshTile* toTile = nullptr;
                        const dtPoly* toPoly = nullptr;
                        mesh.getTileAndPolyByRefUnsafe(to, &toTile, &toPoly);
                        if (!Passes(filter, *toPoly)) continue;
                        labels.emplace(to, island);
                        open.push_back(to);
                    }
                }
            }
        }
        return labels;
    }

    struct Mesh {
        uint64_t generation;
        Labelling labels;
    };
    std::vector<Mesh> meshes_;
};

const Nav::SceneNav* NavOf(Nav::NavigationSystem& nav, const Nav::SceneNavMesh* mesh) {
    for (const Nav::SceneNav& s : nav.Scenes())
        if (s.mesh.get() == mesh) return &s;
    return nullptr;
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
    if (start.ref == end.ref) return true;
    const Nav::SceneNav* scene = NavOf(*nav, fromMesh);
    if (!scene) return false;
    NavIslands& islands = Runtime::Get<NavIslands>();
    const int island = islands.IslandOf(*scene, start.ref);
    return island >= 0 && island == islands.IslandOf(*scene, end.ref);
}

}  // namespace Engine
