/*
 * Keeps one baked mesh and crowd per scene and answers nearest-point and path queries on them.
 * SetMesh and Clear edit the list and raise scenesVersion_, so links agents took from the old list
 * can be recognised as stale. The free functions that need the system look it up through
 * Runtime::TryGet on each call and return a default result when it is absent.
 */
#include "nav/NavigationSystem.h"

#include <DetourNode.h>

#include <algorithm>

#include "engine/Scene.h"
#include "nav/NavProbe.h"

namespace Engine::Nav {

void NavigationSystem::SetMesh(const Scene& scene, std::unique_ptr<SceneNavMesh> mesh) {
    // Built before any state changes: the constructor can throw NavMeshBakeError, and the scene
    // then keeps its old mesh and crowd. The crowd refers to the mesh object itself, which stays
    // put when the pointer to it is moved below.
    auto crowd = std::make_unique<SceneCrowd>(*mesh);
    ++scenesVersion_;
    SceneNav* nav = FindNav(scene.Id());
    // Growing the vector can move its elements, so a SceneNav pointer taken before this call must
    // not be used after it.
    if (!nav) nav = &scenes_.emplace_back(SceneNav{scene.Id(), 0, nullptr, nullptr, 0});
    // The old crowd goes before the old mesh it steers on.
    nav->crowd.reset();
    nav->mesh = std::move(mesh);
    nav->crowd = std::move(crowd);
    nav->walkers = 0;  // agents of the old bake are stale and join anew
    nav->generation = nextGeneration_++;
}

void NavigationSystem::Clear(const Scene& scene) {
    std::erase_if(scenes_, [&](const SceneNav& s) { return s.scene == scene.Id(); });
    ++scenesVersion_;
}

SceneNav* NavigationSystem::FindNav(ObjectId scene) {
    for (auto& s : scenes_)
        if (s.scene == scene) return &s;
    return nullptr;
}

SceneNavMesh* NavigationSystem::Find(const Scene& scene) {
    SceneNav* nav = FindNav(scene.Id());
    return nav ? nav->mesh.get() : nullptr;
}

bool NavigationSystem::FindNearest(Vec3 p, float horizontal, SceneNavMesh*& mesh,
                                   NearestPoint& out) {
    bool found = false;
    for (auto& s : scenes_) {
        NearestPoint candidate;
        if (!s.mesh->FindNearestWithin(p, horizontal, candidate)) continue;
        // Only horizontal distance ranks the meshes, and a tie keeps the earlier one: after 0.4,
        // another 0.4 is skipped and 0.3 wins.
        if (found && candidate.horizontalDistance >= out.horizontalDistance) continue;
        out = candidate;
        mesh = s.mesh.get();
        found = true;
    }
    return found;
}

void NavigationSystem::OnSceneUnloading(Scene& scene) {
    Clear(scene);
}

int CrowdAgentCount(const Scene& scene) {
    auto* nav = Runtime::TryGet<NavigationSystem>();
    // -1 means there is no system, while 0 is a count.
    return nav ? nav->JoinedCount(scene.Id()) : -1;
}

void UpdateAgents() {
    if (auto* nav = Runtime::TryGet<NavigationSystem>()) nav->OnDelayedCalls();
}

uint64_t NearestSearches() {
    return SceneNavMesh::NearestSearches();
}

namespace {
template <class Search>
NearestProbe Probe(const Scene& scene, Search search) {
    NearestProbe out;
    auto* nav = Runtime::TryGet<NavigationSystem>();
    SceneNavMesh* mesh = nav ? nav->Find(scene) : nullptr;
    NearestPoint near;
    if (!mesh || !search(*mesh, near)) return out;
    out.poly = near.ref;
    out.point = near.point;
    out.horizontalDistance = near.horizontalDistance;
    return out;
}
}  // namespace

NearestProbe NearestWide(const Scene& scene, Vec3 p, float horizontal) {
    return Probe(scene, [&](SceneNavMesh& m, NearestPoint& near) {
        // Searches the full box at once, whereas NearestWithin first tries a close one.
        return m.FindNearest(p, m.Extents(horizontal), near);
    });
}

NearestProbe NearestWithin(const Scene& scene, Vec3 p, float horizontal) {
    return Probe(scene, [&](SceneNavMesh& m, NearestPoint& near) {
        return m.FindNearestWithin(p, horizontal, near);
    });
}

PathProbe SearchPath(const Scene& scene, Vec3 from, Vec3 to, bool wholeBudget) {
    PathProbe out;
    auto* nav = Runtime::TryGet<NavigationSystem>();
    SceneNavMesh* mesh = nav ? nav->Find(scene) : nullptr;
    NearestPoint a, b;
    if (!mesh || !mesh->FindNearestWithin(from, 2, a) || !mesh->FindNearestWithin(to, 2, b))
        return out;
    std::vector<dtPolyRef> path(256);
    int count = 0;
    dtNavMeshQuery& whole = mesh->Query();
    out.status = wholeBudget ? whole.findPath(a.ref, b.ref, &a.point.x, &b.point.x, &mesh->Filter(),
                                              path.data(), &count, 256)
                             : mesh->FindPath(a.ref, a.point, b, path.data(), count, 256);
    out.polys.assign(path.begin(), path.begin() + count);
    // Read only here because FindPath may finish in the quick pool, leaving this one with the
    // nodes of an earlier search.
    if (wholeBudget) out.nodes = whole.getNodePool()->getNodeCount();
    return out;
}

int QuickPathNodes() {
    return SceneNavMesh::kQuickNodes;
}

size_t MeshCount() {
    auto* nav = Runtime::TryGet<NavigationSystem>();
    return nav ? nav->Scenes().size() : 0;
}

}  // namespace Engine::Nav
