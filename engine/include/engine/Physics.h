#pragma once
// Physics queries against every enabled collider of every loaded scene. A layer mask has
// bit n set for layer n. Queries allocate nothing (OverlapSphere's returned vector aside)
// and see every transform, layer and enable change made before the call.
//
// Rays (Linecast, Raycast) do not report a collider that contains their start point,
// nor one whose surface the start point touches.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace Engine {

class Collider;
class Transform;

enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::QueriesHitTriggers() says
    Ignore,
    Collide
};

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current frame only
    Transform* transform = nullptr;
    float distance = 0;  // from the ray's start, world units
    Vec3 point;
    Vec3 normal;  // outward surface normal at the hit point
};

class Physics {
  public:
    static constexpr uint32_t AllLayers = 0xffffffffu;

    // Whether queries asked with UseGlobal find trigger colliders (default true).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The first collider on the segment from `start` to `end`.
    static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vec3 start, Vec3 end, uint32_t layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A fan of linecasts from one start, each as Linecast(start, ends[i], hits[i], ...) finds
    // it; a miss leaves hits[i] empty (collider null). What the rays share (the start, the
    // mask, the colliders near) is worked out once. `hits` holds at least ends.size().
    // Returns how many hit.
    static int Linecasts(Vec3 start, std::span<const Vec3> ends, std::span<RaycastHit> hits,
                         uint32_t layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first of the fan's linecasts, in order, that hits: its index with its hit, or -1
    // (then `hit` is left as it was).
    static int FirstLinecast(Vec3 start, std::span<const Vec3> ends, RaycastHit& hit,
                             uint32_t layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first collider along `direction` (any length but zero) within `maxDistance`.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether any collider overlaps or touches the box / sphere.
    static bool CheckBox(Vec3 center, Vec3 halfExtents, Quaternion orientation = {},
                         uint32_t layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vec3 center, float radius, uint32_t layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders overlapping or touching the sphere, in the order the colliders were created.
    static std::vector<Collider*> OverlapSphere(
        Vec3 center, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into `results`; returns how many were written (at most `capacity`): the
    // first ones in that order.
    static int OverlapSphereNonAlloc(
        Vec3 center, float radius, Collider** results, int capacity, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
