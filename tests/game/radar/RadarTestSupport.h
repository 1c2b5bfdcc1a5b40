#pragma once
// What a radar ray should look like after an update: the fraction of the full ray that
// reaches an obstacle's box, found independently of the radar by a slab test.

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Collider.h"
#include "engine/Math.h"

namespace RadarTest {

// Where the segment a→b first enters `box`, as a fraction of its length; none when it
// misses or starts inside.
inline std::optional<float> EntryFraction(Engine::Vec3 a, Engine::Vec3 b,
                                          const Engine::Bounds& box) {
    float enter = 0, leave = 1;
    const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const Engine::Vec3 lo = box.Min(), hi = box.Max();
    const float min[3] = {lo.x, lo.y, lo.z}, max[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        float d = to[k] - from[k];
        if (std::fabs(d) < 1e-9f) {
            if (from[k] < min[k] || from[k] > max[k]) return std::nullopt;
            continue;
        }
        float t0 = (min[k] - from[k]) / d, t1 = (max[k] - from[k]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave || enter <= 0 || enter >= 1) return std::nullopt;
    return enter;
}

}  // namespace RadarTest
