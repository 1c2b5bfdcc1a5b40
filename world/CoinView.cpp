/*
 * Spins a waiting coin and, once collected, hands its scale to two tweens.
 */
#include "world/CoinView.h"

#include "engine/Transform.h"
#include "engine/Tween.h"

namespace Game {

void CoinView::Update() {
    GetTransform().Rotate({1, 1, 1});
}

void CoinView::Collect() {
    SetEnabled(false);
    Engine::Transform& t = GetTransform();
    Engine::Tweens::ShakeScale(t, _shakeScaleDuration, Engine::Vec3::One(), 10, 90, true);
    // By default the shrink runs from 1 to 1.25 seconds.
    Engine::Tweens::Scale(t, Engine::Vec3::Zero(), _hideScaleDuration)
        .SetDelay(_shakeScaleDuration);
}

}  // namespace Game
