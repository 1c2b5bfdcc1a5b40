#pragma once

#include "engine/Component.h"

namespace Game {

// A swinging door leaf; the swing joins with the doors feature.
class DoorView final : public Engine::Script {
public:
    static constexpr float kColliderRadius = 0.8f;
    float _angleOffset = 25;
    float _lerpFactor = 8;
    float _speedFading = 0.96f;
};

}  // namespace Game
