/*
 * Turns requests to idle, walk or die into animator states; all three go through one step that
 * skips a repeat, records the type and plays the state named after it.
 */
#include "units/AnimationUnitView.h"

#include <stdexcept>

#include "engine/GameObject.h"

namespace Game {

void AnimationUnitView::Idle() {
    PlayAnimation(AnimationType::Idle);
}

void AnimationUnitView::Walk() {
    PlayAnimation(AnimationType::Walk);
}

void AnimationUnitView::Die() {
    PlayAnimation(AnimationType::Died);
}

void AnimationUnitView::PlayAnimation(AnimationType type) {
    if (type == _animationType) return;
    Engine::Animator* animator = _animator.Get();
    if (!animator)
        throw std::runtime_error("unit " + GetGameObject().Name() + ": expected an animator");
    // Set only once an animator is found, so after a throw the same request is tried again.
    _animationType = type;
    const int hash = Engine::Animator::StringToHash(AnimationTypeName(type));
    animator->Play(hash);
    // A second layer that shows the same state plays it too.
    if (animator->layerCount() > 1 && animator->HasState(1, hash)) animator->Play(hash, 1);
    animator->Update(0);
}

}  // namespace Game
