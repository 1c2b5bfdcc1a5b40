#pragma once

#include "engine/Component.h"

namespace Game {

// A coin lying in the level; collecting joins with the coins feature.
class CoinView final : public Engine::Script {
public:
    float _shakeScaleDuration = 1;
    float _hideScaleDuration = 0.25f;
    int Value = 1;
};

}  // namespace Game
