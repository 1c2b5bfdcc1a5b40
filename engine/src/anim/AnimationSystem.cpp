#include "AnimationSystem.h"

#include <algorithm>

#include "engine/Time.h"

namespace Engine {

uint64_t AnimationSystem::Add(Animator& animator) {
    const uint64_t place = nextPlace_++;
    // Room for every animator there is, so that waking one in a frame takes no allocation.
    if (awake_.capacity() < place) {
        awake_.reserve(2 * place);
        woken_.reserve(2 * place);
    }
    Insert({place, Ref<Animator>(&animator)});
    return place;
}

void AnimationSystem::Wake(Animator& animator, uint64_t place) {
    if (passing_)
        woken_.push_back({place, Ref<Animator>(&animator)});
    else
        Insert({place, Ref<Animator>(&animator)});
}

void AnimationSystem::Insert(const Entry& entry) {
    auto at = std::lower_bound(awake_.begin(), awake_.end(), entry.place,
                               [](const Entry& e, uint64_t place) { return e.place < place; });
    if (at != awake_.end() && at->place == entry.place) return;
    awake_.insert(at, entry);
}

void AnimationSystem::OnAnimation() {
    const float dt = Time::deltaTime();
    clock_ += dt;
    // By index over the count at the start: animators made by callbacks wait a frame.
    const size_t count = awake_.size();
    bool leaving = false;
    passing_ = true;
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = awake_[i].animator.Get();
        // Gone, or resting since it was taken in (an update from outside let it rest).
        if (!animator || animator->Resting()) {
            leaving = true;
            continue;
        }
        if (!animator->IsActiveAndEnabled()) {
            // Enabling it brings it back.
            animator->RestDisabled();
            leaving = true;
            continue;
        }
        struct {
            Animator* animator;
            float dt;
        } call{animator, dt};
        Runtime::Guard([&call] { call.animator->Update(call.dt); });
        leaving = leaving || animator->Resting();
    }
    passing_ = false;
    if (leaving)
        std::erase_if(awake_, [](const Entry& e) {
            const Animator* a = e.animator.Get();
            return !a || a->Resting();
        });
    for (const Entry& e : woken_)
        Insert(e);
    woken_.clear();
}

}  // namespace Engine
