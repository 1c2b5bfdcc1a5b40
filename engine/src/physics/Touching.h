#pragma once
// Exact overlap tests between a query shape (box or sphere) and a collider's shape: whether
// they overlap or lie within kTouchTolerance of each other. Closed forms for every pair, so
// a check costs a few dozen operations and never iterates.

#include "physics/WorldShape.h"

namespace Engine {

// `query` is a box or a sphere; `shape` any kind.
bool Touching(const WorldShape& query, const WorldShape& shape);
// As Touching with a sphere query, which needs no shape made for it.
bool SphereTouching(Vec3 center, float radius, const WorldShape& shape);

// Squared distance from the segment a-b to the box `box` (zero when they meet).
float SegmentBoxDistanceSq(Vec3 a, Vec3 b, const WorldShape& box);

}  // namespace Engine
