#include "AnimationSystem.h"

#include <algorithm>

#include "engine/Time.h"

namespace Engine {

void AnimationSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::OnAnimation() {
    const float dt = Time::deltaTime();
    // By index over the count at the start: animators made by callbacks wait a frame.
    const size_t count = animators_.size();
    bool stale = false;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = animators_[i].Get();
        if (!animator) {
            stale = true;
            continue;
        }
        if (!animator->IsActiveAndEnabled()) continue;
        struct {
            Animator* animator;
            float dt;
        } call{animator, dt};
        Runtime::Guard([&call] { call.animator->Update(call.dt); });
    }
    if (stale)
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [](const Ref<Animator>& a) { return !a.Get(); }),
                         animators_.end());
}

}  // namespace Engine
