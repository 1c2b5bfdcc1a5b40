#pragma once
// The backend side of a collider: its shape placed in the world and its leaf in the
// system's trees. Owned by the collider; registered with the physics system while enabled.

#include <cstdint>

#include "engine/Collider.h"
#include "engine/Transform.h"
#include "physics/WorldShape.h"

struct btDbvtNode;

namespace Engine {

class PhysicsSystem;

struct ColliderBody {
    explicit ColliderBody(Collider& owner);
    ~ColliderBody();

    // The owner's shape as its transform and settings place it now.
    static WorldShape Describe(const Collider& collider);
    // Everything of the shape but its centre, from the world matrix `m`; `square` when the
    // matrix's axes are the transform's own rotation and scale.
    static void Shape(const Collider& collider, const Matrix4x4& m, bool square, WorldShape& w);
    // Takes the owner's current pose and size into `world` and `bounds`.
    void Refresh();
    // After a move alone (the transform's axes as they were), shifts `world` and `bounds`
    // with the transform's origin; false when the axes changed and Refresh is needed.
    bool Shift() {
        const Transform& t = owner.GetTransform();
        if (basisVersion != t.BasisVersion()) return false;
        const Matrix4x4& m = t.LocalToWorld();
        // The same sum as the matrix applied to the centre, so a move lands where a full
        // description would.
        world.center = offset + Vec3{m.m[3][0], m.m[3][1], m.m[3][2]};
        bounds.center = world.center;
        return true;
    }
    // Whether `bounds` lies within the leaf's box by the kept range of centres alone.
    bool Kept() const {
        const Vec3 c = bounds.center;
        return c.x >= keepLo.x && c.x <= keepHi.x && c.y >= keepLo.y && c.y <= keepHi.y &&
               c.z >= keepLo.z && c.z <= keepHi.z;
    }

    Collider& owner;
    const uint64_t order;  // creation order: overlap results come in this order
    WorldShape world;
    Bounds bounds;              // tight world box of `world`
    uint64_t basisVersion = 0;  // the transform's when `world` was described
    Vec3 offset;                // from the transform's origin to world.center

    PhysicsSystem* system = nullptr;  // set while registered
    size_t slot = 0;                  // index in the system's list while registered
    btDbvtNode* leaf = nullptr;       // in the still or the moving tree
    bool moving = false;              // which tree holds the leaf
    uint64_t addedEpoch = 0;          // the system's frame count when it joined
    // Moving tree: the centres at which `bounds`, as sized now, stay within the leaf's box
    // (empty when unknown), and the centre when the box was last made.
    Vec3 keepLo{1, 1, 1}, keepHi{0, 0, 0};
    Vec3 fitCenter;
    bool stale = false;                       // a size changed: refresh before the next query
    ColliderBody* nextOnTransform = nullptr;  // other colliders of the same transform
};

// The layer bit of a layer; layers outside 0..31 match no mask.
inline uint32_t LayerBits(int layer) {
    return layer >= 0 && layer < 32 ? uint32_t(1) << layer : 0;
}

}  // namespace Engine
