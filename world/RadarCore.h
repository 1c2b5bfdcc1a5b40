#pragma once
// The steps the cone and the circle radar share: the frame phase, the ray casting with its
// change test, the shortening of the drawn rays and the victim rays. Each radar keeps its
// own arrays and passes them in; nothing here allocates except MakeMesh without a ready mesh.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Physics.h"

namespace Engine {
class Collider;
class MeshFilter;
class Transform;
}  // namespace Engine

namespace Game::RadarCore {

// A radar with the even phase works on odd frames, the other kind on even frames.
bool SkipsFrame(bool isEven, int frameCount);

// The engine's comparison: a relative tolerance of one millionth, floored at eight times the
// smallest positive float.
bool Approximately(float a, float b);

bool AnyPositiveSum(std::span<const float> values);

// Where the rays of one update go and what they find; as long as the vertices, entry 0 unused.
struct RayScratch {
    std::span<Engine::Vec3> ends;
    std::span<Engine::RaycastHit> hits;
};

// Linecasts from `start` to the world point of every full-length vertex 1..n against
// `layerMask`, storing each hit distance (0 = no hit) in `linecastDistances` and copying it
// into `tempDistances` where it changed. Returns whether any changed.
bool CastRays(Engine::Vec3 start, const Engine::Transform& transform,
              std::span<const Engine::Vec3> vertices, std::span<float> linecastDistances,
              std::span<float> tempDistances, uint32_t layerMask, RayScratch scratch,
              uint64_t& linecasts);

// Texture coordinate of a local point: centre + halfSpan · (x, z) / extent, component-wise.
struct UvRule {
    Engine::Vec2 centre;
    Engine::Vec2 halfSpan;
    Engine::Vec2 extent;
    Engine::Vec2 At(Engine::Vec3 v) const {
        return {centre.x + halfSpan.x * v.x / extent.x, centre.y + halfSpan.y * v.z / extent.y};
    }
};

// Rebuilds the drawn rays 1..n: a ray that hit before its full length ends at the hit and
// its texture coordinate follows the new end; any other ray is full length. Entry 0 keeps
// its vertex and gets the rule's centre as texture coordinate.
void Shorten(std::span<const Engine::Vec3> vertices, std::span<const Engine::Vec2> uvs,
             std::span<const float> distances, std::span<const float> linecastDistances,
             std::span<Engine::Vec3> tempVertices, std::span<Engine::Vec2> tempUvs,
             const UvRule& rule);

// Texture coordinates first, then vertices, then the mesh handed to the filter again if it
// holds another one.
void Upload(Engine::Mesh& mesh, Engine::MeshFilter& filter,
            const std::shared_ptr<Engine::Mesh>& shared, std::span<const Engine::Vec3> tempVertices,
            std::span<const Engine::Vec2> tempUvs);

// The first collider of `victimMask` on the rays from `start` to the world points of
// tempVertices[first..last], in order; null when none. `ends` is as long as tempVertices.
Engine::Collider* FirstVictim(Engine::Vec3 start, const Engine::Transform& transform,
                              std::span<const Engine::Vec3> tempVertices, int first, int last,
                              uint32_t victimMask, std::span<Engine::Vec3> ends,
                              uint64_t& linecasts);

// The radar's one mesh, drawn by `filter` from now on: `ready` (made beforehand with room for
// the shape) when there is one, else a new one.
std::shared_ptr<Engine::Mesh> MakeMesh(const char* name, std::span<const Engine::Vec3> vertices,
                                       std::span<const Engine::Vec2> uvs,
                                       std::span<const int> triangles, Engine::MeshFilter& filter,
                                       std::shared_ptr<Engine::Mesh> ready = nullptr);

}  // namespace Game::RadarCore
