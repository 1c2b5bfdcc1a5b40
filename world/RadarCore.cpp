#include "world/RadarCore.h"

#include <algorithm>
#include <cmath>

#include "engine/MeshFilter.h"
#include "engine/Physics.h"
#include "engine/Transform.h"

namespace Game::RadarCore {

bool SkipsFrame(bool isEven, int frameCount) {
    bool even = frameCount % 2 == 0;
    return isEven == even;
}

bool Approximately(float a, float b) {
    return Engine::Mathf::Approximately(a, b);
}

bool AnyPositiveSum(std::span<const float> values) {
    float sum = 0;
    for (float v : values)
        sum += v;
    return sum > 0;
}

namespace {
// Rays cast in one fan at most; a radar with more casts several fans.
constexpr size_t kFan = 32;
}  // namespace

bool CastRays(Engine::Vec3 start, const Engine::Transform& transform,
              std::span<const Engine::Vec3> vertices, std::span<float> linecastDistances,
              std::span<float> tempDistances, uint32_t layerMask, uint64_t& linecasts) {
    bool changed = false;
    Engine::Vec3 ends[kFan];
    Engine::RaycastHit hits[kFan];
    for (size_t from = 1; from < vertices.size(); from += kFan) {
        const size_t count = std::min(kFan, vertices.size() - from);
        for (size_t k = 0; k < count; ++k)
            ends[k] = transform.TransformPoint(vertices[from + k]);
        linecasts += count;
        Engine::Physics::Linecasts(start, std::span(ends, count), hits, layerMask);
        for (size_t k = 0; k < count; ++k) {
            const size_t i = from + k;
            linecastDistances[i] = hits[k].collider ? hits[k].distance : 0;
            if (!Approximately(linecastDistances[i], tempDistances[i])) {
                tempDistances[i] = linecastDistances[i];
                changed = true;
            }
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
    filter.SetSharedMesh(shared);
}

Engine::Collider* FirstVictim(Engine::Vec3 start, const Engine::Transform& transform,
                              std::span<const Engine::Vec3> tempVertices, int first, int last,
                              uint32_t victimMask, uint64_t& linecasts) {
    Engine::Vec3 ends[kFan];
    Engine::RaycastHit hit;
    for (int from = first; from <= last; from += int(kFan)) {
        const int count = std::min(int(kFan), last - from + 1);
        for (int k = 0; k < count; ++k)
            ends[k] = transform.TransformPoint(tempVertices[size_t(from + k)]);
        const int seen =
            Engine::Physics::FirstLinecast(start, std::span(ends, size_t(count)), hit, victimMask);
        linecasts += uint64_t(seen >= 0 ? seen + 1 : count);
        if (seen >= 0) return hit.collider;
    }
    return nullptr;
}

std::shared_ptr<Engine::Mesh> MakeMesh(const char* name, std::span<const Engine::Vec3> vertices,
                                       std::span<const Engine::Vec2> uvs,
                                       std::span<const int> triangles, Engine::MeshFilter& filter,
                                       std::shared_ptr<Engine::Mesh> ready) {
    auto mesh = ready ? std::move(ready) : std::make_shared<Engine::Mesh>(name);
    mesh->SetVertices(vertices);
    mesh->SetUv(uvs);
    mesh->SetTriangles(triangles);
    filter.SetSharedMesh(mesh);
    return mesh;
}

}  // namespace Game::RadarCore
