#pragma once
// What the cone and the circle radar views share: the mesh they draw into, their arrays, the
// layer masks, the frame phase and the alternate-frame update. Each view sets up its own
// shape and decides its own pre-test and seeing rays.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"

namespace Engine {
class Collider;
}
namespace Game::RadarCore {
struct UvRule;
}

namespace Game {

// What a builder hands a radar view: the mesh filter it draws into and its renderer.
struct RadarDrawingDef {
    Engine::Ref<Engine::MeshFilter> meshFilter;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
};

class RadarViewBase : public Engine::Script {
  public:
    // Scene-set.
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;

    // The collider of a hider on one of the seeing rays as the latest update left them; the
    // first ray in order wins. Valid for the current frame only. Changes nothing.
    virtual Engine::Collider* GetSeenVictim() const = 0;
    // The work of one working frame: the pre-test, the rays and, when a length changed, the
    // mesh. The late phase runs it on every other frame by the radar's phase.
    virtual void UpdateMesh() = 0;

    // What the latest updates left, for tools and tests.
    const std::shared_ptr<Engine::Mesh>& RadarMesh() const { return _mesh; }
    bool IsEven() const { return _isEven; }
    std::span<const float> LinecastDistances() const { return _linecastDistances; }
    // Linecasts made since set-up (mesh updates and victim tests).
    uint64_t LinecastCount() const { return _linecastCount; }

  protected:
    RadarViewBase() = default;

    void SetDrawing(const RadarDrawingDef& def);
    // Storage for a shape of `vertices` vertices and `indices` triangle indices, taken when
    // the builder sets the view up, so that the first enable (a caught unit's, in the middle
    // of a game) fills it without touching the heap.
    void Reserve(const char* meshName, size_t vertices, size_t indices);
    // Whether the first enable still has to build the arrays and the mesh; throws naming
    // `type` and the object when there is no mesh filter to draw into.
    bool NeedsSetUp(const char* type) const;
    // The rest of the first enable, once the view has put its shape in _vertices and _uvs:
    // the working arrays, the masks, the phase and the mesh.
    void FinishSetUp(const char* meshName, std::span<const int> triangles);
    // The alternate-frame mesh update.
    void LateUpdate() override;
    // After the view's pre-test: casts the rays and, when a length changed, shortens the
    // drawn rays by `rule` and uploads them.
    void CastAndDraw(Engine::Vec3 start, const RadarCore::UvRule& rule);
    Engine::Collider* FirstVictim(Engine::Vec3 start, int first, int last) const;

    std::vector<Engine::Vec3> _vertices;
    std::vector<Engine::Vec2> _uvs;
    std::vector<float> _distances;
    std::vector<float> _tempDistances;
    std::vector<Engine::Vec3> _tempVertices;
    std::vector<Engine::Vec2> _tempUvs;
    std::vector<float> _linecastDistances;
    // The rays' world ends and hits, kept between updates so that no update sets them up.
    mutable std::vector<Engine::Vec3> _rayEnds;
    std::vector<Engine::RaycastHit> _rayHits;
    bool _isEven = false;
    std::shared_ptr<Engine::Mesh> _mesh;
    std::shared_ptr<Engine::Mesh> _readyMesh;  // made by Reserve, taken by the first enable
    std::vector<int> _triangles;
    uint32_t _layerMask = 0;
    uint32_t _victimLayerMask = 0;
    mutable uint64_t _linecastCount = 0;
};

}  // namespace Game
