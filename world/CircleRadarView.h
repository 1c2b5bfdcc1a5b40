#pragma once
// The seeker's close-range vision: a disc of `_segments` rays drawn on the floor around the
// unit, cut off at obstacles like the cone; every ray sees hiders.

#include "world/RadarViewBase.h"

namespace Game {

struct CircleRadarViewDef {
    RadarDrawingDef drawing;
    float radius = 3;
    int segments = 10;
};

class CircleRadarView final : public RadarViewBase {
  public:
    float _radius = 3;   // local units, above 0
    int _segments = 10;  // rays; at least 3 for a visible disc

    // Before the first enable.
    void Setup(const CircleRadarViewDef& def);

    Engine::Collider* GetSeenVictim() const override;
    void UpdateMesh() override;

  protected:
    void OnEnable() override;
};

}  // namespace Game
