/*
 * Creates tweens and gives callers handles to adjust, query or kill them. The factories reduce
 * floats, vectors, colours and transform scales to one form: a getter and setter of Vec4, an end
 * value and a duration in a TweenSlot. A handle holds a slot number and a generation, and each
 * method looks the slot up again through TweenSystem, so a handle that no longer matches does
 * nothing. Bulk calls select slots by target pointer or object id instead.
 */
#include "engine/Tween.h"

#include <stdexcept>

#include "TweenSystem.h"
#include "engine/Transform.h"

namespace Engine {
namespace {
// Applies fn to the slot if the handle still resolves, and otherwise skips it silently. Returning
// the handle either way lets setters be chained without checks.
template <class Fn>
Tween Edit(uint32_t slot, uint32_t generation, Tween self, Fn fn) {
    if (auto* sys = TweenSystem::TryGet())
        if (TweenSlot* s = sys->Find(slot, generation)) fn(*s);
    return self;
}

// Called before NewSlot, so a missing function throws without leaving a half-filled slot behind.
template <class G, class S>
void Require(const G& getter, const S& setter, const char* what) {
    if (!getter || !setter)
        throw std::invalid_argument(std::string(what) + ": a getter and a setter are required");
}

Vec4 FromVec3(Vec3 v) {
    return {v.x, v.y, v.z, 0};
}
Vec3 ToVec3(Vec4 v) {
    return {v.x, v.y, v.z};
}

// Returns the slot to fill in and passes the matching handle out through the parameter, because
// the factories need both.
TweenSlot& NewSlot(Tween& handle) {
    auto [slot, h] = TweenSystem::Get().Create();
    handle = h;
    return *slot;
}

// Shared by Scale and ShakeScale. The slot is tagged with both address and id, so a kill by either
// finds it.
void LinkTransform(TweenSlot& s, Transform& transform) {
    Ref<Transform> ref(&transform);
    s.get = [ref] { return FromVec3(ref->LocalScale()); };
    s.set = [ref](Vec4 v) { ref->SetLocalScale(ToVec3(v)); };
    s.link = ref;
    // Cast to Object first so that the stored address equals the one the const Object* overloads
    // compare. A base subobject can sit at a different address from the Transform itself.
    s.targetPtr = static_cast<const Object*>(&transform);
    s.targetId = transform.Id();
}
}  // namespace

Tween Tween::SetEase(Ease ease) const {
    return Edit(slot_, generation_, *this, [&](TweenSlot& s) { s.ease = ease; });
}

Tween Tween::SetDelay(float seconds) const {
    return Edit(slot_, generation_, *this, [&](TweenSlot& s) {
        // Has no effect once the tween has started. Negative and NaN delays fail the comparison
        // and become 0.
        if (!s.started) s.delayLeft = seconds > 0 ? seconds : 0;
    });
}

Tween Tween::SetLoops(int plays, LoopType type) const {
    return Edit(slot_, generation_, *this, [&](TweenSlot& s) {
        // Any negative count is stored as -1 and 0 is raised to 1, so -5 gives -1 and 3 stays 3.
        s.plays = plays < 0 ? -1 : (plays == 0 ? 1 : plays);
        s.loopType = type;
    });
}

// Replaces the whole tag: the id is cleared so that a kill by the former object's id no longer
// matches.
Tween Tween::SetTarget(const void* tag) const {
    return Edit(slot_, generation_, *this, [&](TweenSlot& s) {
        s.targetPtr = tag;
        s.targetId = {};
    });
}

Tween Tween::SetTarget(const Object* object) const {
    return Edit(slot_, generation_, *this, [&](TweenSlot& s) {
        s.targetPtr = object;
        s.targetId = object ? object->Id() : ObjectId{};
    });
}

// The pointer is looked up once, here, while the id stays as given. Matching by id therefore does
// not depend on the lookup's result.
Tween Tween::SetTarget(ObjectId object) const {
    return Edit(slot_, generation_, *this, [&](TweenSlot& s) {
        s.targetPtr = Object::Find(object);
        s.targetId = object;
    });
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    return Edit(slot_, generation_, *this,
                [&](TweenSlot& s) { s.onComplete = std::move(callback); });
}

Tween Tween::SetUpdate(bool unscaledTime) const {
    return Edit(slot_, generation_, *this, [&](TweenSlot& s) { s.unscaled = unscaledTime; });
}

// Kills the one tween this handle refers to. A stale handle cannot hit a later tween in the same
// slot as long as the generation differs.
void Tween::Kill(bool complete) const {
    if (auto* sys = TweenSystem::TryGet())
        if (TweenSlot* s = sys->Find(slot_, generation_)) sys->Kill(*s, complete);
}

bool Tween::IsActive() const {
    auto* sys = TweenSystem::TryGet();
    return sys && sys->Find(slot_, generation_) != nullptr;
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                 float duration) {
    Require(getter, setter, "Tweens::To");
    Tween handle;
    TweenSlot& s = NewSlot(handle);
    // A scalar travels in x and the other channels stay 0; the setter reads x back.
    s.get = [g = std::move(getter)] { return Vec4{g(), 0, 0, 0}; };
    s.set = [f = std::move(setter)](Vec4 v) { f(v.x); };
    s.end = {endValue, 0, 0, 0};
    s.duration = duration;
    return handle;
}

Tween Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                 float duration) {
    Require(getter, setter, "Tweens::To");
    Tween handle;
    TweenSlot& s = NewSlot(handle);
    s.get = [g = std::move(getter)] { return FromVec3(g()); };
    s.set = [f = std::move(setter)](Vec4 v) { f(ToVec3(v)); };
    s.end = FromVec3(endValue);
    s.duration = duration;
    return handle;
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration) {
    Require(getter, setter, "Tweens::To");
    Tween handle;
    TweenSlot& s = NewSlot(handle);
    s.get = [g = std::move(getter)] {
        Color c = g();
        return Vec4{c.r, c.g, c.b, c.a};
    };
    s.set = [f = std::move(setter)](Vec4 v) { f(Color{v.x, v.y, v.z, v.w}); };
    s.end = {endValue.r, endValue.g, endValue.b, endValue.a};
    s.duration = duration;
    return handle;
}

// Tweens alpha alone, carried in x. The other colour channels are not part of the tweened value.
Tween Tweens::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                   float duration) {
    Require(getter, setter, "Tweens::Fade");
    Tween handle;
    TweenSlot& s = NewSlot(handle);
    // Copies the getter, because the setter below needs it too and moves from it. Swapping these
    // two statements would capture an emptied function here.
    s.get = [g = getter] { return Vec4{g().a, 0, 0, 0}; };
    // Reads the colour afresh on each write, so red, green and blue changes made elsewhere during
    // the fade are kept. A current colour of (1, 0.5, 0, 1) with v.x = 0.3 is written as (1, 0.5,
    // 0, 0.3).
    s.set = [g = std::move(getter), f = std::move(setter)](Vec4 v) {
        Color c = g();
        c.a = v.x;
        f(c);
    };
    s.end = {endAlpha, 0, 0, 0};
    s.duration = duration;
    return handle;
}

Tween Tweens::Scale(Transform& transform, Vec3 endValue, float duration) {
    Tween handle;
    TweenSlot& s = NewSlot(handle);
    LinkTransform(s, transform);
    s.end = FromVec3(endValue);
    s.duration = duration;
    return handle;
}

Tween Tweens::ShakeScale(Transform& transform, float duration, Vec3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    Tween handle;
    TweenSlot& s = NewSlot(handle);
    LinkTransform(s, transform);
    s.kind = TweenSlot::Kind::Shake;
    s.ease = Ease::Linear;
    // For a shake, end holds the strength per axis, not a scale to arrive at.
    s.end = FromVec3(strength);
    s.duration = duration;
    s.vibrato = vibrato;
    s.randomness = randomness;
    s.fadeOut = fadeOut;
    return handle;
}

// Null is refused up front, so this cannot sweep up tweens whose tag is null.
int Tweens::Kill(const void* target, bool complete) {
    auto* sys = TweenSystem::TryGet();
    if (!sys || !target) return 0;
    return sys->KillWhere([target](const TweenSlot& s) { return s.targetPtr == target; }, complete);
}

int Tweens::Kill(ObjectId target, bool complete) {
    auto* sys = TweenSystem::TryGet();
    if (!sys || !target) return 0;
    return sys->KillWhere([target](const TweenSlot& s) { return s.targetId == target; }, complete);
}

// Matches on id or address, which also catches tweens tagged with just an id or just a raw
// pointer. Passing a pointer to a derived type such as Transform* picks this overload over const
// void*, as C++ ranks the base-class conversion higher.
int Tweens::Kill(const Object* target, bool complete) {
    auto* sys = TweenSystem::TryGet();
    if (!sys || !target) return 0;
    ObjectId id = target->Id();
    const void* address = target;
    return sys->KillWhere(
        [=](const TweenSlot& s) { return s.targetId == id || s.targetPtr == address; }, complete);
}

// Uses the same id-or-address test as the matching Kill, so the two agree on which tweens belong
// to an object.
bool Tweens::IsTweening(const Object* target) {
    auto* sys = TweenSystem::TryGet();
    if (!sys || !target) return false;
    ObjectId id = target->Id();
    const void* address = target;
    return sys->AnyWhere(
        [=](const TweenSlot& s) { return s.targetId == id || s.targetPtr == address; });
}

bool Tweens::IsTweening(const void* target) {
    auto* sys = TweenSystem::TryGet();
    return sys && target &&
           sys->AnyWhere([target](const TweenSlot& s) { return s.targetPtr == target; });
}

bool Tweens::IsTweening(ObjectId target) {
    auto* sys = TweenSystem::TryGet();
    return sys && target &&
           sys->AnyWhere([target](const TweenSlot& s) { return s.targetId == target; });
}

// Without a tween system there is nothing to kill and the result is 0.
int Tweens::KillAll(bool complete) {
    auto* sys = TweenSystem::TryGet();
    return sys ? sys->KillWhere([](const TweenSlot&) { return true; }, complete) : 0;
}

int Tweens::ActiveCount() {
    auto* sys = TweenSystem::TryGet();
    return sys ? sys->ActiveCount() : 0;
}

}  // namespace Engine
