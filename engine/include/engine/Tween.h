#pragma once
// Value tweens: drive a float, a Vec3 or a colour from its current value to an end value
// with easing, delay, loops, a target tag for killing and a completion callback.
//
// - Tweens run in the frame's tween phase on scaled game time (Time::deltaTime) unless
//   SetUpdate(true) asks for unscaled time.
// - The default ease is Ease::OutQuad (shakes use Ease::Linear: the vibration is in the
//   shake itself).
// - The start value is read when the tween starts, that is on its first update after its
//   delay; a tween started after another was killed goes on from wherever that one stopped.
// - A duration of 0 (or less) completes on the tween's first update.
// - A tween whose target or linked transform is a scene object that has been destroyed
//   dies quietly: its setter and completion callback are never called again. Getters and
//   setters of a tween targeted at a scene object may therefore rely on that object.
// - Tweens are pooled: creating one may allocate (the callbacks), running them does not.

#include <cstdint>
#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Transform;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce
};

// Eased progress for t in [0, 1] (t is clamped); 0 maps to 0 and 1 to 1.
float ApplyEase(Ease ease, float t);

enum class LoopType {
    Restart,  // every play runs start → end
    Yoyo      // plays alternate start → end and end → start
};

// Handle to a running tween. Settings return the handle, so they chain; on a tween that
// has ended they do nothing. A default handle refers to no tween.
class Tween {
  public:
    Tween() = default;

    Tween SetEase(Ease ease) const;
    // Seconds before the tween starts; ignored once it has started.
    Tween SetDelay(float seconds) const;
    // Plays in total: 1 plays once, -1 (any negative) forever, 0 counts as 1.
    Tween SetLoops(int plays, LoopType type = LoopType::Restart) const;
    // Tag used by Tweens::Kill / IsTweening. A scene object as target also bounds the
    // tween's life to the object's.
    Tween SetTarget(const void* tag) const;
    Tween SetTarget(const Object* object) const;
    Tween SetTarget(ObjectId object) const;
    // Runs once, when the last play ends or on Kill(true); never for a quiet death.
    Tween OnComplete(std::function<void()> callback) const;
    Tween SetUpdate(bool unscaledTime) const;

    // Stops the tween; with `complete`, first jumps to the end value and fires OnComplete.
    void Kill(bool complete = false) const;
    // True from creation (also while delayed) until it completes or is killed.
    bool IsActive() const;

    bool operator==(const Tween&) const = default;

  private:
    friend class Tweens;
    friend class TweenSystem;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
  public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter,
                    Color endValue, float duration);
    // Alpha only: the other channels are read back from the getter on every step.
    static Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter,
                      float endAlpha, float duration);

    // Local scale of `transform`, which is also the tween's target.
    static Tween Scale(Transform& transform, Vec3 endValue, float duration);
    // Shakes the local scale around its value at the start, at most `strength` per axis,
    // `vibrato` direction changes per second, `randomness` in degrees (0..180) of how far
    // each change strays from a plain back-and-forth; with `fadeOut` the swing shrinks to 0.
    // Ends exactly at the start scale. Target: `transform`.
    static Tween ShakeScale(Transform& transform, float duration, Vec3 strength = Vec3::One(),
                            int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // Kills every tween whose target is `target` (a tag or a scene object's address);
    // returns how many. With `complete`, each jumps to its end and fires OnComplete.
    static int Kill(const void* target, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int Kill(ObjectId target, bool complete = false);
    static bool IsTweening(const void* target);
    static bool IsTweening(const Object* target);
    static bool IsTweening(ObjectId target);
    static int KillAll(bool complete = false);
    // Tweens alive now, delayed ones included.
    static int ActiveCount();
};

}  // namespace Engine
