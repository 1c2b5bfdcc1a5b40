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

Bounds WorldBounds(const WorldShape& shape);

}  // namespace Engine
