#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "physics/ColliderBody.h"
#include "physics/PhysicsSystem.h"

namespace Engine {
namespace {

PhysicsSystem& System() {
    return Runtime::Get<PhysicsSystem>();
}

bool HitsTriggers(const PhysicsSystem& sys, QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return sys.queriesHitTriggers;
}

bool HitsTriggers(QueryTriggerInteraction q) {
    return HitsTriggers(System(), q);
}

// Rays longer than this are cut: the broadphase needs a finite end.
constexpr float kMaxRayLength = 1e6f;

}  // namespace

bool Physics::QueriesHitTriggers() {
    return System().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    System().queriesHitTriggers = hit;
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    Vec3 delta = end - start;
    float length = delta.Length();
    if (!(length > 0)) return false;
    return System().Raycast(start, delta / length, length, layerMask, HitsTriggers(triggers), hit);
}

bool Physics::Linecast(Vec3 start, Vec3 end, uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, triggers);
}

namespace {

// Casts the rays to ends[0], ends[1], ... in groups, ray i into *slot(i), handing each
// group to `done(index, count, found)` (index[k]: the ray's place in `ends`) until it
// returns true. A ray of no length is not cast, as Linecast casts none; the system's fan
// is begun at the first ray that is.
template <class Slot, class Done>
void CastFan(Vec3 start, std::span<const Vec3> ends, uint32_t layerMask,
             QueryTriggerInteraction triggers, Slot slot, Done done) {
    constexpr size_t kGroup = PhysicsSystem::kFanRays;
    PhysicsSystem* sys = nullptr;
    Vec3 directions[kGroup];
    float lengths[kGroup];
    size_t index[kGroup];
    RaycastHit* hits[kGroup];
    bool found[kGroup];
    for (size_t i = 0; i < ends.size();) {
        size_t n = 0;
        for (; i < ends.size() && n < kGroup; ++i) {
            const Vec3 delta = ends[i] - start;
            const float length = delta.Length();
            if (!(length > 0)) continue;
            directions[n] = delta / length;
            lengths[n] = length;
            hits[n] = slot(i, n);
            index[n++] = i;
        }
        if (n == 0) continue;
        if (!sys) {
            sys = &System();
            sys->BeginFan(start, layerMask, HitsTriggers(triggers));
        }
        sys->CastFan(directions, lengths, n, hits, found);
        if (done(index, n, found)) return;
    }
}

}  // namespace

int Physics::Linecasts(Vec3 start, std::span<const Vec3> ends, std::span<RaycastHit> hits,
                       uint32_t layerMask, QueryTriggerInteraction triggers) {
    ends = ends.first(std::min(ends.size(), hits.size()));
    for (size_t i = 0; i < ends.size(); ++i)
        hits[i] = RaycastHit{};
    int count = 0;
    CastFan(
        start, ends, layerMask, triggers, [&](size_t i, size_t) { return &hits[i]; },
        [&](const size_t*, size_t n, const bool* found) {
            for (size_t k = 0; k < n; ++k)
                count += found[k] ? 1 : 0;  // a miss leaves its hit as cleared above
            return false;
        });
    return count;
}

int Physics::FirstLinecast(Vec3 start, std::span<const Vec3> ends, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    int first = -1;
    RaycastHit group[PhysicsSystem::kFanRays];
    CastFan(
        start, ends, layerMask, triggers, [&](size_t, size_t k) { return &group[k]; },
        [&](const size_t* index, size_t n, const bool* found) {
            for (size_t k = 0; k < n; ++k)
                if (found[k]) {
                    first = int(index[k]);
                    hit = group[k];  // a miss leaves it as a lone Linecast's miss does
                    return true;
                }
            return false;
        });
    return first;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    float length = direction.Length();
    if (!(length > 0) || !(maxDistance >= 0)) return false;
    float reach = std::fmin(maxDistance, kMaxRayLength);
    return System().Raycast(origin, direction / length, reach, layerMask, HitsTriggers(triggers),
                            hit);
}

bool Physics::CheckBox(Vec3 center, Vec3 halfExtents, Quaternion orientation, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    PhysicsSystem& sys = System();
    return sys.CheckBox(center, halfExtents, orientation.Normalized(), layerMask,
                        HitsTriggers(sys, triggers));
}

bool Physics::CheckSphere(Vec3 center, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    PhysicsSystem& sys = System();
    return sys.CheckSphere(center, radius, layerMask, HitsTriggers(sys, triggers));
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    PhysicsSystem& sys = System();
    sys.OverlapSphere(center, radius, layerMask, HitsTriggers(sys, triggers));
    std::vector<Collider*> out;
    out.reserve(sys.Found().size());
    for (ColliderBody* body : sys.Found())
        out.push_back(&body->owner);
    return out;
}

namespace {

// Before the runtime made its system: made here, and asked directly, so that a system not
// (or no longer) current can never send the query round again.
[[gnu::noinline]] int FirstOverlapSphere(Vec3 center, float radius, Collider** results,
                                         int capacity, uint32_t layerMask,
                                         QueryTriggerInteraction triggers) {
    PhysicsSystem& sys = System();
    if (!results || capacity <= 0) return 0;
    return sys.OverlapSphere(center, radius, layerMask, HitsTriggers(sys, triggers), results,
                             capacity);
}

}  // namespace

int Physics::OverlapSphereNonAlloc(Vec3 center, float radius, Collider** results, int capacity,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Asked many times a frame (a coin's probe): no register is saved on the way.
    PhysicsSystem* sys = PhysicsSystem::Current();
    if (!sys) return FirstOverlapSphere(center, radius, results, capacity, layerMask, triggers);
    if (!results || capacity <= 0) return 0;
    return sys->OverlapSphere(center, radius, layerMask, HitsTriggers(*sys, triggers), results,
                              capacity);
}

}  // namespace Engine
