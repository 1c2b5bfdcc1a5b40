#pragma once
// A collider's shape placed in the world (scale applied), and the exact ray test the
// queries run on it.

#include "engine/Collider.h"
#include "engine/Math.h"

namespace Engine {

struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center;
    Quaternion rotation;
    Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // local x, y, z in the world

    void SetRotation(Quaternion q) {
        rotation = q;
        axes[0] = q * Vec3{1, 0, 0};
        axes[1] = q * Vec3{0, 1, 0};
        axes[2] = q * Vec3{0, 0, 1};
    }
    Vec3 ToLocal(Vec3 v) const {
        return {Vec3::Dot(v, axes[0]), Vec3::Dot(v, axes[1]), Vec3::Dot(v, axes[2])};
    }
    Vec3 ToWorld(Vec3 v) const { return axes[0] * v.x + axes[1] * v.y + axes[2] * v.z; }
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the length of the core segment
    int axis = 1;           // capsule: local axis of the segment
};

// Points this close to a surface count as touching it (world units).
constexpr float kTouchTolerance = 1e-4f;

// The first point where the ray origin + t * direction (unit length), 0 <= t <= maxT,
// enters the shape. False when it misses or when the origin is inside or touching.
bool IntersectRay(const WorldShape& shape, Vec3 origin, Vec3 direction, float maxT, float& t,
                  Vec3& normal);

// What every ray from one origin shares for one shape: the origin in the shape's frame,
// whether it lies inside or touching (then no ray from it is reported), and the terms of
// the ray tests that do not depend on the direction.
struct RayStart {
    double x = 0, y = 0, z = 0;
    bool inside = false;
    // A box whose axes are exactly the world's: directions need no turning into its frame.
    bool aligned = false;
    // Sphere: |p|^2 - r^2. Capsule: the same for the core's line (k[0]) and for the cap
    // centres (k[1], k[2]), whose offsets from p along the axis are capLow and capHigh.
    double k[3] = {0, 0, 0};
    double capLow = 0, capHigh = 0;
};
RayStart StartOf(const WorldShape& shape, Vec3 origin);
// IntersectRay from a start outside the shape, with the same answers to the last bit.
bool IntersectRayFrom(const WorldShape& shape, const RayStart& start, Vec3 direction, float maxT,
                      float& t, Vec3& normal);

// The world box of a box or a capsule; spheres are made by WorldBounds itself.
Bounds TurnedBounds(const WorldShape& shape);
// The shape's world box. A sphere's is made here, inline: overlap queries ask for theirs on
// every call.
inline Bounds WorldBounds(const WorldShape& shape) {
    if (shape.kind == WorldShape::Kind::Sphere)
        return {shape.center, {shape.radius, shape.radius, shape.radius}};
    return TurnedBounds(shape);
}

}  // namespace Engine
