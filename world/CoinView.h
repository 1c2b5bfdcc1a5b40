#pragma once

#include "engine/Component.h"

namespace Game {

struct CoinViewDef {
    int value = 1;
    float shakeScaleDuration = 1;
    float hideScaleDuration = 0.25f;
};

// A coin lying in the level; collecting joins with the coins feature.
class CoinView final : public Engine::Script {
  public:
    float _shakeScaleDuration = 1;
    float _hideScaleDuration = 0.25f;
    int Value = 1;

    void Setup(const CoinViewDef& def) {
        Value = def.value;
        _shakeScaleDuration = def.shakeScaleDuration;
        _hideScaleDuration = def.hideScaleDuration;
    }
};

}  // namespace Game
