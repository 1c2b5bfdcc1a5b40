#pragma once
// The seeker's vision cone: a fan of nine rays drawn on the floor in front of the unit.
// Every other frame (late phase) it shortens the rays that hit anything but a hider, so the
// drawn fan stops at walls, doors and seekers; GetSeenVictim tells whether a hider stands on
// one of the five middle rays.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"

namespace Engine {
class Collider;
}

namespace Game {

class RadarView final : public Engine::Script {
  public:
    // Scene-set.
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    // x: half width of the far edge; y: depth of the cone (local units, both above 0).
    Engine::Vec2 _size{2.5f, 4.5f};

    // The collider of a hider on one of rays 3 to 7 as the latest update left them; the
    // first ray in order wins. Valid for the current frame only. Changes nothing.
    Engine::Collider* GetSeenVictim() const;

    // The work of one working frame: the pre-test, the rays and, when a length changed, the
    // mesh. The late phase runs it on every other frame by the radar's phase.
    void UpdateMesh();

    // What the latest updates left, for tools and tests.
    const std::shared_ptr<Engine::Mesh>& RadarMesh() const { return _mesh; }
    bool IsEven() const { return _isEven; }
    std::span<const float> LinecastDistances() const { return _linecastDistances; }
    // Linecasts made since set-up (mesh updates and victim tests).
    uint64_t LinecastCount() const { return _linecastCount; }

  protected:
    // First enable: builds the arrays and the mesh, once in the component's life.
    void OnEnable() override;
    // The alternate-frame mesh update.
    void LateUpdate() override;

  private:
    Engine::Vec3 Convert(Engine::Vec3 v) const;
    bool AnythingInBox(uint32_t layerMask) const;

    std::vector<Engine::Vec3> _vertices;
    std::vector<Engine::Vec2> _uvs;
    std::vector<float> _distances;
    std::vector<float> _tempDistances;
    std::vector<Engine::Vec3> _tempVertices;
    std::vector<Engine::Vec2> _tempUvs;
    std::vector<float> _linecastDistances;
    bool _isEven = false;
    std::shared_ptr<Engine::Mesh> _mesh;
    uint32_t _layerMask = 0;
    uint32_t _victimLayerMask = 0;
    mutable uint64_t _linecastCount = 0;
};

}  // namespace Game
