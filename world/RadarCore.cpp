/*
 * Does the stateless ray and mesh work for the radars, on arrays the caller owns. CastRays
 * measures how far each ray gets, Shorten turns those lengths into drawn vertices, and Upload
 * passes them to the mesh made by MakeMesh. FirstVictim then casts along the shortened vertices it
 * is given. Index 0 is the centre throughout, so rays start at index 1.
 */
#include "world/RadarCore.h"

#include "engine/MeshFilter.h"
#include "engine/Physics.h"
#include "engine/Transform.h"

namespace Game::RadarCore {

// With isEven true, frame 4 is skipped and frame 5 is worked, so radars of opposite phase never
// work in the same frame.
bool SkipsFrame(bool isEven, int frameCount) {
    bool even = frameCount % 2 == 0;
    return isEven == even;
}

bool Approximately(float a, float b) {
    return Engine::Mathf::Approximately(a, b);
}

// Distances are zero for a miss and never negative, so a positive sum means at least one ray hit.
bool AnyPositiveSum(std::span<const float> values) {
    float sum = 0;
    for (float v : values)
        sum += v;
    return sum > 0;
}

bool CastRays(Engine::Vec3 start, const Engine::Transform& transform,
              std::span<const Engine::Vec3> vertices, std::span<float> linecastDistances,
              std::span<float> tempDistances, uint32_t layerMask, RayScratch scratch,
              uint64_t& linecasts) {
    // A lone centre vertex has no rays, and on an empty span the subtraction below would wrap
    // round.
    if (vertices.size() < 2) return false;
    const size_t count = vertices.size() - 1;
    // TransformPoint's own product, with the pose looked up once for all the rays.
    const Engine::Matrix4x4& toWorld = transform.LocalToWorld();
    for (size_t i = 1; i < vertices.size(); ++i)
        scratch.ends[i] = toWorld.MultiplyPoint(vertices[i]);
    linecasts += count;
    Engine::Physics::Linecasts(start, scratch.ends.subspan(1, count),
                               scratch.hits.subspan(1, count), layerMask);
    bool changed = false;
    for (size_t i = 1; i < vertices.size(); ++i) {
        const Engine::RaycastHit& hit = scratch.hits[i];
        const float d = hit.collider ? hit.distance : 0;
        // Stored even when the change is within tolerance; tempDistances keeps the last accepted
        // length instead, so slow drift adds up until it counts as a change.
        linecastDistances[i] = d;
        // Equal lengths are always close: only a change asks for the tolerance.
        if (d != tempDistances[i] && !Approximately(d, tempDistances[i])) {
            tempDistances[i] = d;
            changed = true;
        }
    }
    return changed;
}

void Shorten(std::span<const Engine::Vec3> vertices, std::span<const Engine::Vec2> uvs,
             std::span<const float> distances, std::span<const float> linecastDistances,
             std::span<Engine::Vec3> tempVertices, std::span<Engine::Vec2> tempUvs,
             const UvRule& rule) {
    for (size_t j = 1; j < vertices.size(); ++j) {
        float d = linecastDistances[j];
        float full = distances[j];
        // A vertex at (0, 0, 3) with full length 3 and a hit at 1.5 is scaled by 0.5 to (0, 0,
        // 1.5). A miss, stored as 0, fails the first test and stays full length.
        if (d > 0 && d < full) {
            tempVertices[j] = vertices[j] * (d / full);
            tempUvs[j] = rule.At(tempVertices[j]);
        } else {
            tempVertices[j] = vertices[j];
            tempUvs[j] = uvs[j];
        }
    }
    tempUvs[0] = rule.centre;
}

void Upload(Engine::Mesh& mesh, Engine::MeshFilter& filter,
            const std::shared_ptr<Engine::Mesh>& shared, std::span<const Engine::Vec3> tempVertices,
            std::span<const Engine::Vec2> tempUvs) {
    mesh.SetUv(tempUvs);
    mesh.SetVertices(tempVertices);
    // The filter may have been given another mesh meanwhile; assigning only on a difference avoids
    // needless work.
    if (filter.SharedMesh() != shared) filter.SetSharedMesh(shared);
}

Engine::Collider* FirstVictim(Engine::Vec3 start, const Engine::Transform& transform,
                              std::span<const Engine::Vec3> tempVertices, int first, int last,
                              uint32_t victimMask, std::span<Engine::Vec3> ends,
                              uint64_t& linecasts) {
    // An empty range must stop here, before its length is converted to an unsigned count.
    if (first > last) return nullptr;
    const Engine::Matrix4x4& toWorld = transform.LocalToWorld();
    for (int i = first; i <= last; ++i)
        ends[size_t(i)] = toWorld.MultiplyPoint(tempVertices[size_t(i)]);
    const size_t count = size_t(last - first + 1);
    Engine::RaycastHit hit;
    const int seen =
        Engine::Physics::FirstLinecast(start, ends.subspan(size_t(first), count), hit, victimMask);
    // The index found is relative to the range: a hit at index 2 took three casts, while no hit
    // took all of them.
    linecasts += seen >= 0 ? uint64_t(seen) + 1 : count;
    return seen >= 0 ? hit.collider : nullptr;
}

std::shared_ptr<Engine::Mesh> MakeMesh(const char* name, std::span<const Engine::Vec3> vertices,
                                       std::span<const Engine::Vec2> uvs,
                                       std::span<const int> triangles, Engine::MeshFilter& filter,
                                       std::shared_ptr<Engine::Mesh> ready) {
    // The name applies only to a new mesh; a ready one keeps its own.
    auto mesh = ready ? std::move(ready) : std::make_shared<Engine::Mesh>(name);
    mesh->SetVertices(vertices);
    mesh->SetUv(uvs);
    mesh->SetTriangles(triangles);
    filter.SetSharedMesh(mesh);
    return mesh;
}

}  // namespace Game::RadarCore
