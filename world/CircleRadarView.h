#pragma once
// The seeker's close-range vision: a disc of `_segments` rays drawn on the floor around the
// unit, cut off at obstacles like the cone; every ray sees hiders.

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

class CircleRadarView final : public Engine::Script {
  public:
    // Scene-set.
    Engine::Ref<Engine::MeshFilter> _meshFilter;
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    float _radius = 3;   // local units, above 0
    int _segments = 10;  // rays; at least 3 for a visible disc

    // The collider of a hider on one of the rays as the latest update left them; the first
    // ray in order wins. Valid for the current frame only. Changes nothing.
    Engine::Collider* GetSeenVictim() const;

    // The work of one working frame: the pre-test, the rays and, when a length changed, the
    // mesh. The late phase runs it on every other frame by the radar's phase.
    void UpdateMesh();

    const std::shared_ptr<Engine::Mesh>& RadarMesh() const { return _mesh; }
    bool IsEven() const { return _isEven; }
    std::span<const float> LinecastDistances() const { return _linecastDistances; }
    uint64_t LinecastCount() const { return _linecastCount; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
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
