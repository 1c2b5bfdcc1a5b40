#pragma once
// The backend side of a collider: its Bullet object, and the world shape that queries
// test. Owned by the collider; registered with the physics system while enabled.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "engine/Collider.h"
#include "physics/WorldShape.h"

namespace Engine {

class PhysicsSystem;

struct ColliderBody {
    explicit ColliderBody(Collider& owner);
    ~ColliderBody();

    // The owner's shape as its transform and settings place it now.
    static WorldShape Describe(const Collider& collider);
    // Moves and resizes the Bullet object to the owner's current pose.
    void Refresh();

    Collider& owner;
    const uint64_t order;  // creation order: overlap results come in this order
    std::unique_ptr<btConvexInternalShape> shape;
    std::unique_ptr<btCollisionObject> object;
    WorldShape world;

    PhysicsSystem* system = nullptr;  // set while registered
    size_t slot = 0;                  // index in the system's list while registered
    uint64_t syncedVersion = 0;       // transform version of `world`
};

// Filter group bits of a layer; layers outside 0..31 match no mask.
inline int LayerBits(int layer) {
    return layer >= 0 && layer < 32 ? int(uint32_t(1) << layer) : 0;
}

}  // namespace Engine
