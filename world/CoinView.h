#pragma once
// A coin lying in the level: it spins while it waits, and once collected it shakes, shrinks
// to nothing and stays invisible for the rest of the game. Uncollected while enabled.

#include "engine/Component.h"

namespace Game {

struct CoinViewDef {
    int value = 1;
    float shakeScaleDuration = 1;
    float hideScaleDuration = 0.25f;
};

class CoinView final : public Engine::Script {
  public:
    // Seconds of the shake, and the delay before the shrink.
    float _shakeScaleDuration = 1;
    // Seconds of the shrink.
    float _hideScaleDuration = 0.25f;
    // Coins this coin is worth.
    int Value = 1;

    void Setup(const CoinViewDef& def) {
        Value = def.value;
        _shakeScaleDuration = def.shakeScaleDuration;
        _hideScaleDuration = def.hideScaleDuration;
    }

    // Disables the coin (the spin stops and it counts as collected), shakes it and then
    // shrinks it to nothing; the object stays in the scene.
    void Collect();

  protected:
    // A degree about each of its own axes, every frame.
    void Update() override;
};

}  // namespace Game
