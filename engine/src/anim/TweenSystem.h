#pragma once
// The pool behind Tweens and Tween handles, run in the frame's tween phase.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace Engine {

// One pooled tween. Values of every kind travel as Vec4 (a float uses x, a Vec3 xyz).
struct TweenSlot {
    enum class Kind : uint8_t { Value, Shake };

    uint32_t index = 0;
    uint32_t generation = 0;  // process-wide creation order; also the handle's check
    bool active = false;
    bool pooled = false;  // in the free list
    bool started = false;
    int calls = 0;  // > 0 while one of this slot's callbacks runs: release waits for it
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int plays = 1;  // < 0: forever
    bool unscaled = false;
    float duration = 0;
    float delayLeft = 0;
    double elapsed = 0;
    Vec4 start, end;  // shake: start = base scale, end = strength
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    std::function<Vec4()> get;
    std::function<void(Vec4)> set;
    std::function<void()> onComplete;
    Ref<Transform> link;  // scale and shake tweens die with their transform
    const void* targetPtr = nullptr;
    ObjectId targetId;
};

class TweenSystem final : public Subsystem {
  public:
    static TweenSystem& Get() { return Runtime::Get<TweenSystem>(); }
    static TweenSystem* TryGet() { return Runtime::TryGet<TweenSystem>(); }

    TweenSystem();

    // A fresh active slot and its handle.
    std::pair<TweenSlot*, Tween> Create();
    // The live slot a handle names, or null.
    TweenSlot* Find(uint32_t slot, uint32_t generation);

    void Update(float scaledDelta, float unscaledDelta);
    void Kill(TweenSlot& slot, bool complete);
    template <class Match>
    int KillWhere(Match match, bool complete);
    template <class Match>
    bool AnyWhere(Match match);
    int ActiveCount() const;
    // The generation the next tween will get: every tween alive now has a smaller one.
    static uint32_t PeekGeneration();

    void OnTweens() override;

  private:
    bool Dead(const TweenSlot& s) const;
    Vec4 ValueAt(const TweenSlot& s, double elapsed) const;
    Vec4 FinalValue(const TweenSlot& s) const;
    Vec4 ShakeAt(const TweenSlot& s, float progress) const;
    void Start(TweenSlot& s);
    void Apply(TweenSlot& s, Vec4 value);
    void Complete(TweenSlot& s);
    void ReleaseIfDone(TweenSlot& s);
    template <class Fn>
    bool Call(TweenSlot& s, Fn&& fn);

    std::vector<std::unique_ptr<TweenSlot>> slots_;  // stable addresses: callbacks may add
    // Never handed out yet, lowest last, below the released ones: a slot is reused before a
    // fresh one is taken, as if the pool grew only when every slot was busy.
    std::vector<uint32_t> free_;
    size_t used_ = 0;  // slots ever handed out: the passes look no further
};

template <class Match>
int TweenSystem::KillWhere(Match match, bool complete) {
    // Tweens created by completion callbacks during this kill are left alone.
    uint32_t limit = PeekGeneration();
    int killed = 0;
    for (size_t i = 0; i < used_; ++i) {
        TweenSlot& s = *slots_[i];
        if (!s.active || s.generation >= limit) continue;
        if (Dead(s)) {
            Kill(s, false);
            continue;
        }
        if (!match(s)) continue;
        Kill(s, complete);
        ++killed;
    }
    return killed;
}

template <class Match>
bool TweenSystem::AnyWhere(Match match) {
    for (size_t i = 0; i < used_; ++i)
        if (TweenSlot& s = *slots_[i]; s.active && !Dead(s) && match(s)) return true;
    return false;
}

}  // namespace Engine
