/*
 * Runs tweens from a pool of reusable slots: a slot is handed out, waits out its delay, reads its
 * start value through the getter, then receives values through the setter until its plays are over
 * or its target dies. User callbacks can create or kill tweens in the middle of this, so `active`
 * is checked again after calling out, and a slot goes back to the pool only when no getter or
 * setter of it is still running. The generation number validates handles, orders creation and
 * seeds the shake noise.
 */
#include "TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace Engine {
namespace {
// Process-wide, so a handle from before a Runtime::Reset never names a newer tween.
uint32_t nextGeneration = 1;

Vec4 Lerp(Vec4 a, Vec4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
}

// Deterministic noise in [0, 1) for shake point `k`, channel `c` of tween `seed`.
float Noise(uint32_t seed, uint32_t k, uint32_t c) {
    // The channels used here, 0 to 5, fit in the three low bits that `k << 3` leaves free, so
    // neighbouring points and channels mix different inputs.
    uint64_t z = (uint64_t(seed) << 32) ^ (uint64_t(k) << 3) ^ c;
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216 and 1 is never
    // reached.
    return float(z >> 40) / float(1u << 24);
}
}  // namespace

uint32_t TweenSystem::PeekGeneration() {
    return nextGeneration;
}

// Room made with the engine for more tweens than a busy game runs at once, so that none of
// its frames grows the pool.
TweenSystem::TweenSystem() {
    constexpr uint32_t kRoom = 64;
    slots_.reserve(kRoom);
    free_.reserve(kRoom);
    for (uint32_t i = 0; i < kRoom; ++i) {
        slots_.push_back(std::make_unique<TweenSlot>());
        slots_.back()->pooled = true;
        // Pushed from 63 down to 0, so pop_back hands out index 0 first and `used_` grows one slot
        // at a time.
        free_.push_back(kRoom - 1 - i);
    }
}

std::pair<TweenSlot*, Tween> TweenSystem::Create() {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<TweenSlot>());
        free_.reserve(slots_.size());  // releasing never allocates
    }
    used_ = std::max(used_, size_t(index) + 1);
    TweenSlot& s = *slots_[index];
    // Wipes the previous tween's state, including `pooled`, which must be false for ReleaseIfDone
    // to take the slot back.
    s = TweenSlot{};
    s.index = index;
    s.generation = nextGeneration++;
    // Find treats generation 0 as no tween, so the counter skips it when it wraps.
    if (nextGeneration == 0) nextGeneration = 1;
    s.active = true;
    return {&s, Tween(index, s.generation)};
}

TweenSlot* TweenSystem::Find(uint32_t slot, uint32_t generation) {
    if (generation == 0 || slot >= used_) return nullptr;
    TweenSlot& s = *slots_[slot];
    return s.active && s.generation == generation ? &s : nullptr;
}

bool TweenSystem::Dead(const TweenSlot& s) const {
    // A non-empty id tells a link whose transform is gone from a tween that never had one; only
    // the former is dead.
    if (s.link.Id()) {
        Transform* t = s.link.Get();
        if (!t || t->IsDestroying()) return true;
    }
    if (s.targetId) {
        Object* o = Object::Find(s.targetId);
        if (!o || o->IsDestroying()) return true;
    }
    return false;
}

template <class Fn>
bool TweenSystem::Call(TweenSlot& s, Fn&& fn) {
    // One captured pointer keeps the guard's std::function free of heap allocation.
    struct Ctx {
        Fn* fn;
        bool ok;
    } ctx{&fn, false};
    // A setter may kill its own tween. The count makes ReleaseIfDone hold back then, because
    // clearing `s.set` would destroy the function that is still running. It is a count and not a
    // flag because calls can nest.
    ++s.calls;
    Runtime::Guard([&ctx] {
        (*ctx.fn)();
        // Reached only when the callback returned normally, so a throw leaves `ok` false.
        ctx.ok = true;
    });
    --s.calls;
    return ctx.ok;
}

void TweenSystem::ReleaseIfDone(TweenSlot& s) {
    // The `pooled` test keeps an index from entering the free list twice, which would give two
    // tweens the same slot.
    if (s.active || s.calls > 0 || s.pooled) return;
    s.get = nullptr;
    s.set = nullptr;
    s.onComplete = nullptr;
    s.link.Reset();
    s.targetPtr = nullptr;
    s.targetId = {};
    s.pooled = true;
    free_.push_back(s.index);
}

void TweenSystem::Start(TweenSlot& s) {
    Vec4 value;
    // A getter that throws leaves nothing to animate from: the tween dies.
    if (!Call(s, [&] { value = s.get(); })) s.active = false;
    // Also catches a getter that returned normally but killed its own tween.
    if (!s.active) {
        ReleaseIfDone(s);
        return;
    }
    s.start = value;
    s.started = true;
}

void TweenSystem::Apply(TweenSlot& s, Vec4 value) {
    if (!Call(s, [&] { s.set(value); })) s.active = false;
    ReleaseIfDone(s);
}

void TweenSystem::Complete(TweenSlot& s) {
    // Inactive before the callback runs, so a Kill from inside it does nothing. The callback is
    // moved to a local because the slot is released first and a tween created by the callback may
    // reuse it.
    s.active = false;
    std::function<void()> callback = std::move(s.onComplete);
    s.onComplete = nullptr;
    ReleaseIfDone(s);
    if (callback) Runtime::Guard([&callback] { callback(); });
}

Vec4 TweenSystem::ShakeAt(const TweenSlot& s, float progress) const {
    // A vibrato of 10 over 0.5 s gives 5 points, and progress 0.5 then lies halfway between points
    // 2 and 3. At least 2 points are needed, since the first and last are zero so that the shake
    // begins and ends at the start value.
    int points = std::max(2, int(float(s.vibrato) * s.duration));
    float a = Mathf::Clamp01(s.randomness / 180.0f);
    auto point = [&](int k) -> Vec4 {
        if (k <= 0 || k >= points) return {};
        float fade = s.fadeOut ? 1.0f - float(k) / float(points) : 1.0f;
        float out[3];
        const float strength[3] = {s.end.x, s.end.y, s.end.z};
        for (uint32_t c = 0; c < 3; ++c) {
            // Back and forth, each swing shortened and sometimes turned by the randomness.
            float sign = (k % 2) ? 1.0f : -1.0f;
            // With randomness 90, `a` is 0.5: a swing flips one time in four and keeps more than
            // 75% of its strength.
            if (Noise(s.generation, uint32_t(k), c + 3) < a * 0.5f) sign = -sign;
            float magnitude = 1.0f - a * 0.5f * Noise(s.generation, uint32_t(k), c);
            out[c] = strength[c] * fade * sign * magnitude;
        }
        return {out[0], out[1], out[2], 0};
    };
    float position = Mathf::Clamp01(progress) * float(points);
    // At progress 1 the position equals `points`; the cap makes this the end of the last segment
    // instead of a step beyond it.
    int k = std::min(int(position), points - 1);
    Vec4 offset = Lerp(point(k), point(k + 1), position - float(k));
    return {s.start.x + offset.x, s.start.y + offset.y, s.start.z + offset.z, s.start.w};
}

Vec4 TweenSystem::ValueAt(const TweenSlot& s, double elapsed) const {
    double d = s.duration;
    // With duration 2 and elapsed 5, `play` is 2 and `t` is 0.5, halfway through the third play.
    // The duration must be above zero; Update sends other tweens to FinalValue.
    double play = std::floor(elapsed / d);
    float t = float((elapsed - play * d) / d);
    if (s.plays > 0 && play >= s.plays) {
        play = s.plays - 1;
        t = 1;
    }
    bool backward = s.loopType == LoopType::Yoyo && std::fmod(play, 2.0) == 1.0;
    // The time is mirrored before easing, so a backward play retraces the forward curve exactly.
    float e = ApplyEase(s.ease, backward ? 1 - t : t);
    if (s.kind == TweenSlot::Kind::Shake) return ShakeAt(s, e);
    return Lerp(s.start, s.end, e);
}

Vec4 TweenSystem::FinalValue(const TweenSlot& s) const {
    if (s.kind == TweenSlot::Kind::Shake) return s.start;
    double last = 0;
    if (s.plays > 0)
        last = s.plays - 1;
    else if (s.duration > 0)
        last = std::floor(s.elapsed / s.duration);  // forever: the end of the current play
    // A yoyo of 2 plays ends on play 1, which runs backward, so it finishes at the start value;
    // one of 3 plays finishes at the end value.
    bool backward = s.loopType == LoopType::Yoyo && std::fmod(last, 2.0) == 1.0;
    return backward ? s.start : s.end;
}

void TweenSystem::Kill(TweenSlot& s, bool complete) {
    if (!s.active) return;
    if (complete && !Dead(s)) {
        // The final value can be the start value (shake, yoyo), so a tween killed during its delay
        // must read it first. Each step may deactivate the tween, hence the repeated tests.
        if (!s.started) Start(s);
        if (s.active) Apply(s, FinalValue(s));
        if (s.active) Complete(s);
        return;
    }
    s.active = false;
    ReleaseIfDone(s);
}

void TweenSystem::Update(float scaledDelta, float unscaledDelta) {
    // Tweens created during this pass (by callbacks) wait for the next one.
    const uint32_t limit = nextGeneration;
    for (size_t i = 0; i < used_; ++i) {
        TweenSlot& s = *slots_[i];
        if (!s.active || s.generation >= limit) continue;
        if (Dead(s)) {
            Kill(s, false);
            continue;
        }
        float dt = s.unscaled ? unscaledDelta : scaledDelta;
        if (s.delayLeft > 0) {
            s.delayLeft -= dt;
            if (s.delayLeft > 0) continue;
            // With 0.05 s of delay left and a frame of 0.08 s, `delayLeft` becomes -0.03 and the
            // tween advances by 0.03 s.
            dt = -s.delayLeft;  // the rest of this frame already counts
            s.delayLeft = 0;
        }
        if (!s.started) {
            Start(s);
            if (!s.active) continue;
        }
        s.elapsed += dt;
        // A tween without duration is done at its first update, which also keeps ValueAt from
        // dividing by zero.
        bool done =
            s.duration <= 0 || (s.plays > 0 && s.elapsed >= double(s.duration) * double(s.plays));
        Apply(s, done ? FinalValue(s) : ValueAt(s, s.elapsed));
        // If the setter threw or killed the tween, `active` is false and onComplete is not called.
        if (done && s.active) Complete(s);
    }
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    // A tween whose target has died stays active until the next pass reaches it, so it is left out
    // here.
    for (size_t i = 0; i < used_; ++i)
        if (slots_[i]->active && !Dead(*slots_[i])) ++n;
    return n;
}

void TweenSystem::OnTweens() {
    Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

}  // namespace Engine
