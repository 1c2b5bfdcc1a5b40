#pragma once
// Runs the enabled animators on active objects in the frame's animation phase. An animator
// with nothing to do but let time pass (no transition waits on its time, no behaviour wants
// its updates) rests out of the pass; its time goes on from the pass's clock, and any
// change to it brings it back.

#include <cstdint>
#include <vector>

#include "engine/Animator.h"
#include "engine/Runtime.h"

namespace Engine {

class AnimationSystem final : public Subsystem {
  public:
    // Takes a new animator into the pass; returns its place in the order of animators.
    uint64_t Add(Animator& animator);
    // Brings a resting animator back into the pass, in its place among the others.
    void Wake(Animator& animator, uint64_t place);
    // Scaled seconds the passes have run (the sum of their delta times).
    double Clock() const { return clock_; }
    size_t AwakeCount() const { return awake_.size(); }
    void OnAnimation() override;

  private:
    struct Entry {
        uint64_t place;
        Ref<Animator> animator;
    };
    void Insert(const Entry& entry);

    std::vector<Entry> awake_;  // in the order the animators came
    std::vector<Entry> woken_;  // during a pass: taken in after it
    uint64_t nextPlace_ = 1;
    double clock_ = 0;
    bool passing_ = false;
};

}  // namespace Engine
