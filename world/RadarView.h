#pragma once
// The seeker's vision cone: a fan of nine rays drawn on the floor in front of the unit.
// Every other frame (late phase) it shortens the rays that hit anything but a hider, so the
// drawn fan stops at walls, doors and seekers; GetSeenVictim tells whether a hider stands on
// one of the five middle rays.

#include <cstdint>

#include "world/RadarViewBase.h"

namespace Game {

struct RadarViewDef {
    RadarDrawingDef drawing;
    Engine::Vec2 size{2.5f, 4.5f};
};

class RadarView final : public RadarViewBase {
  public:
    // x: half width of the far edge; y: depth of the cone (local units, both above 0).
    Engine::Vec2 _size{2.5f, 4.5f};

    // Before the first enable.
    void Setup(const RadarViewDef& def);

    // Rays 3 to 7 see.
    Engine::Collider* GetSeenVictim() const override;
    void UpdateMesh() override;

  protected:
    // First enable: builds the arrays and the mesh, once in the component's life.
    void OnEnable() override;

  private:
    Engine::Vec3 Convert(Engine::Vec3 v) const;
    bool AnythingInBox(uint32_t layerMask) const;
};

}  // namespace Game
