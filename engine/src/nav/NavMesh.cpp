/*
 * Answers questions about the scenes' baked meshes through NavigationSystem. The point queries
 * first bring the caller's point to the nearest mesh with FindNearest, then judge or walk from the
 * point found there, by distance over the ground. Where no system exists they fall back: false, an
 * empty triangulation, or the target unchanged.
 */
#include "engine/NavMesh.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "nav/NavigationSystem.h"

namespace Engine {
namespace {
using Nav::NavigationSystem;
using Nav::NearestPoint;
using Nav::SceneNavMesh;

// How far a walker off the mesh (pushed into a wall) is still brought back onto it.
constexpr float kRecoverDistance = 2.0f;

float HorizontalDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void NavMesh::Bake(Scene& scene, const NavMeshBakeInput& input) {
    // Built before anything is replaced: a failed bake leaves the old mesh in place.
    auto mesh = SceneNavMesh::Bake(input, scene.Name());
    Runtime::Get<NavigationSystem>().SetMesh(scene, std::move(mesh));
}

void NavMesh::Clear(Scene& scene) {
    if (auto* nav = Runtime::TryGet<NavigationSystem>()) nav->Clear(scene);
}

bool NavMesh::HasMesh(const Scene& scene) {
    auto* nav = Runtime::TryGet<NavigationSystem>();
    return nav && nav->Find(scene);
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    NavMeshTriangulation out;
    if (auto* nav = Runtime::TryGet<NavigationSystem>())
        for (auto& s : nav->Scenes())
            s.mesh->AppendTriangulation(out);
    return out;
}

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) {
    hit = {};
    auto* nav = Runtime::TryGet<NavigationSystem>();
    // Written as a negation so that a NaN distance is refused along with a negative one.
    if (!nav || !(maxDistance >= 0)) return false;
    SceneNavMesh* mesh = nullptr;
    NearestPoint p;
    // The search reaches at least 0.001, but the caller's own limit decides: with maxDistance 0, a
    // point 0.0005 off is refused.
    if (!nav->FindNearest(source, std::max(maxDistance, 1e-3f), mesh, p) ||
        p.horizontalDistance > maxDistance)
        return false;
    hit = {p.point, Vec3::Up(), p.horizontalDistance, true};
    return true;
}

bool NavMesh::Raycast(Vec3 from, Vec3 to, NavMeshHit& hit) {
    hit = {};
    auto* nav = Runtime::TryGet<NavigationSystem>();
    if (!nav || nav->Scenes().empty()) return false;
    SceneNavMesh* mesh = nullptr;
    NearestPoint start;
    // A start more than half a cell off the mesh counts as blocked on the spot: a hit at `from`,
    // distance 0, with no normal.
    if (!nav->FindNearest(from, kRecoverDistance, mesh, start) ||
        start.horizontalDistance > mesh->CellSize() * 0.5f) {
        hit = {from, Vec3::Zero(), 0, true};
        return true;
    }
    float t = 0;
    Vec3 normal;
    if (!mesh->Raycast(start, to, t, normal)) {
        hit.position = to;
        return false;
    }
    // t is the fraction of the way covered: 0.25 of a ray from x = 0 to x = 8 hits at x = 2,
    // distance 2.
    Vec3 at = Vec3::Lerp(from, to, t);
    hit = {at, normal, HorizontalDistance(from, at), true};
    return true;
}

Vec3 NavMesh::MoveAlongSurface(Vec3 from, Vec3 to) {
    auto* nav = Runtime::TryGet<NavigationSystem>();
    if (!nav) return to;
    SceneNavMesh* mesh = nullptr;
    NearestPoint start;
    if (!nav->FindNearest(from, kRecoverDistance, mesh, start) ||
        start.horizontalDistance > kRecoverDistance)
        return to;
    Vec3 r = mesh->MoveAlongSurface(start, to);
    // Only x and z come from the mesh; the height stays the caller's.
    return {r.x, from.y, r.z};
}

bool NavMesh::IsOnWalkableArea(Vec3 p, float tolerance) {
    auto* nav = Runtime::TryGet<NavigationSystem>();
    if (!nav || !(tolerance >= 0)) return false;
    SceneNavMesh* mesh = nullptr;
    NearestPoint near;
    // The extra 1e-4 keeps a point right at the tolerance from failing by rounding.
    return nav->FindNearest(p, std::max(tolerance, 1e-3f), mesh, near) &&
           near.horizontalDistance <= tolerance + 1e-4f;
}

}  // namespace Engine
