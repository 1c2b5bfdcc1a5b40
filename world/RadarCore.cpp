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

bool CastRays(Engine::Vec3 start, const Engine::Transform& transform,
              std::span<const Engine::Vec3> vertices, std::span<float> linecastDistances,
              std::span<float> tempDistances, uint32_t layerMask, uint64_t& linecasts) {
    bool changed = false;
    Engine::RaycastHit hit;
    for (size_t i = 1; i < vertices.size(); ++i) {
        Engine::Vec3 end = transform.TransformPoint(vertices[i]);
        ++linecasts;
        linecastDistances[i] =
            Engine::Physics::Linecast(start, end, hit, layerMask) ? hit.distance : 0;
        if (!Approximately(linecastDistances[i], tempDistances[i])) {
            tempDistances[i] = linecastDistances[i];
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
    Engine::RaycastHit hit;
    for (int i = first; i <= last; ++i) {
        ++linecasts;
        if (Engine::Physics::Linecast(start, transform.TransformPoint(tempVertices[size_t(i)]), hit,
                                      victimMask))
            return hit.collider;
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
