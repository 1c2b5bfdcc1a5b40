#pragma once
// Ground geometry the bots share: headings as directions on the floor, and how far a point
// lies from a segment.

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace Bots {

// The ground direction (world x, z) a heading in degrees faces: 0 faces +z, 90 faces +x.
inline Engine::Vec2 HeadingDirection(float degrees) {
    const float a = degrees * Engine::kDeg2Rad;
    return {std::sin(a), std::cos(a)};
}

inline float DistanceToSegment(Engine::Vec2 p, Engine::Vec2 a, Engine::Vec2 b) {
    const Engine::Vec2 ab = b - a;
    const float length = ab.SqrLength();
    const float t =
        length > 0 ? std::clamp(Engine::Vec2::Dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    return Engine::Vec2::Distance(p, a + ab * t);
}

}  // namespace Bots
