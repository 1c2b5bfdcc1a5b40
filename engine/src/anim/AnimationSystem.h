#pragma once
// Runs every enabled animator on an active object in the frame's animation phase.

#include <vector>

#include "engine/Animator.h"
#include "engine/Runtime.h"

namespace Engine {

class AnimationSystem final : public Subsystem {
  public:
    void Add(Animator& animator);
    void OnAnimation() override;

  private:
    std::vector<Ref<Animator>> animators_;  // in registration order
};

}  // namespace Engine
