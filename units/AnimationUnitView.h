#pragma once

#include "engine/Animator.h"
#include "units/AnimationType.h"
#include "units/BaseUnitView.h"

namespace Game {

// The unit's animation type and the animator state that shows it.
class AnimationUnitView : public BaseUnitView {
  public:
    // Animator of the model being shown; the seeker model's once a unit swapped to it.
    Engine::Ref<Engine::Animator> _animator;
    // Animator of the alternative seeker model; may be empty.
    Engine::Ref<Engine::Animator> _animatorMonkey;

    // The type last played; Idle at first.
    AnimationType GetAnimationType() const { return _animationType; }
    bool IsDied() const { return _animationType == AnimationType::Died; }

    virtual void Idle();
    void Walk();
    virtual void Die();

  protected:
    AnimationUnitView() = default;

  private:
    // Asking for the type already shown does not restart its state.
    void PlayAnimation(AnimationType type);

    AnimationType _animationType = AnimationType::Idle;
};

}  // namespace Game
