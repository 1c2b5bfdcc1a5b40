#pragma once

#include "engine/Component.h"

namespace Game {

struct DoorViewDef {
    float angleOffset = 25;
    float lerpFactor = 8;
    float speedFading = 0.96f;
};

// A swinging door leaf; the swing joins with the doors feature.
class DoorView final : public Engine::Script {
  public:
    static constexpr float kColliderRadius = 0.8f;
    float _angleOffset = 25;
    float _lerpFactor = 8;
    float _speedFading = 0.96f;

    void Setup(const DoorViewDef& def) {
        _angleOffset = def.angleOffset;
        _lerpFactor = def.lerpFactor;
        _speedFading = def.speedFading;
    }
};

}  // namespace Game
