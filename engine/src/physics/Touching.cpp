/*
 * Decides whether a box or sphere query overlaps a collider's shape or lies within kTol of it.
 * Each pair is reduced to a squared distance between simpler things (point, segment or box)
 * compared with a squared reach, except box against box, which looks for a separating axis.
 * Touching hands sphere queries to SphereTouching and treats every other query as a box. No state
 * is kept, so calls may come in any order.
 */
#include "physics/Touching.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr float kTol = kTouchTolerance;

float Sq(float v) {
    return v * v;
}

// Gives the ends of the capsule's core segment, without the radius: callers add the radius to the
// distance they compare with.
void SegmentOf(const WorldShape& capsule, Vec3& a, Vec3& b) {
    const Vec3 half = capsule.axes[capsule.axis] * capsule.halfSegment;
    a = capsule.center - half;
    b = capsule.center + half;
}

float PointSegmentDistanceSq(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = ab.SqrLength();
    // A capsule with no straight part gives a segment of zero length; t = 0 then measures from its
    // one point instead of dividing by zero.
    float t = len2 > 0 ? Vec3::Dot(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a + ab * t - p).SqrLength();
}

float PointBoxDistanceSq(Vec3 p, const WorldShape& box) {
    const Vec3 local = box.ToLocal(p - box.center);
    const float d[3] = {local.x, local.y, local.z};
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        // Only the part beyond a face counts, so a point inside gives 0. With half extents (1, 1,
        // 1) and a local point (3, 0, -2) the sum is 2² + 0 + 1² = 5.
        const float out = std::fabs(d[i]) - h[i];
        if (out > 0) sum += out * out;
    }
    return sum;
}

// Separating axes of two boxes (3 + 3 face normals, 9 edge pairs); touching within the
// tolerance counts as overlapping.
bool BoxesTouch(const WorldShape& a, const WorldShape& b) {
    constexpr float kParallel = 1e-6f;
    const float ha[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float hb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
    const Vec3 d = b.center - a.center;
    float r[3][3], ar[3][3], t[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vec3::Dot(a.axes[i], b.axes[j]);
            // The small addition widens the projected radii. For nearly parallel edges the cross
            // product is close to zero, and rounding alone could otherwise show a gap between
            // boxes that overlap.
            ar[i][j] = std::fabs(r[i][j]) + kParallel;
        }
        t[i] = Vec3::Dot(d, a.axes[i]);
    }
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2];
        if (std::fabs(t[i]) - (ha[i] + rb) > kTol) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j];
        // The centre offset is already known along a's axes, so the rotation matrix turns it onto
        // b's axis j.
        const float tb = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tb) - (ra + hb[j]) > kTol) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // |a_i × b_j|: the axis is not normalised, so the tolerance scales with it.
            const float length = std::sqrt(std::max(0.0f, 1 - r[i][j] * r[i][j]));
            if (length < 1e-4f) continue;  // parallel edges: the face axes decide
            const float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
            const float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
            // The centre offset projected on a_i × b_j, written with the terms already at hand, so
            // the cross product itself is never built.
            const float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist - (ra + rb) > kTol * length) return false;
        }
    }
    return true;
}

}  // namespace

// The squared distance along the segment is a sum of one clamped square per box axis: a
// quadratic between the points where the segment crosses a face plane. Each piece's minimum
// is exact, so the least of them is.
float SegmentBoxDistanceSq(Vec3 a, Vec3 b, const WorldShape& box) {
    const Vec3 pl = box.ToLocal(a - box.center);
    const Vec3 dl = box.ToLocal(b - a);
    const float p[3] = {pl.x, pl.y, pl.z};
    const float d[3] = {dl.x, dl.y, dl.z};
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    float cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        // This coordinate stays the same along the whole segment, so it crosses no face plane, and
        // dividing by it would fail.
        if (d[i] == 0) continue;
        for (float face : {-h[i], h[i]}) {
            const float t = (face - p[i]) / d[i];
            // At most two cuts per axis and the two ends make eight, the size of the array. The
            // strict comparison keeps the ends from being entered again.
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    // The ends 0 and 1 are already in place, so only the cuts between them are sorted.
    std::sort(cuts + 1, cuts + n - 1);
    float best = INFINITY;
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // No face plane is crossed within a piece, so its midpoint tells for the whole piece which
        // side of each pair of faces it is on.
        const float mid = 0.5f * (t0 + t1);
        float qa = 0, qb = 0, qc = 0;
        for (int i = 0; i < 3; ++i) {
            const float at = p[i] + mid * d[i];
            float q;
            if (at > h[i])
                q = p[i] - h[i];
            else if (at < -h[i])
                q = p[i] + h[i];
            else
                continue;
            // Adds (q + t·d)² for this axis, spread over the coefficients of t², t and 1.
            qa += d[i] * d[i];
            qb += 2 * q * d[i];
            qc += q * q;
        }
        // With half extents 1, p = (-3, 2, 0) and d = (6, 0, 0) the cuts are 1/3 and 2/3. The
        // first piece has qa = 36, qb = -24, qc = 5, so t = 1/3 and the squared distance is 1.
        // When qa is 0 the distance is constant over the piece and t0 serves as well as any point.
        float t = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
        // Rounding can take the sum slightly below zero, hence the floor; at zero the segment
        // meets the box and no later piece can be nearer.
        best = std::min(best, std::max(0.0f, (qa * t + qb) * t + qc));
        if (best == 0) break;
    }
    return best;
}

bool SphereTouching(Vec3 center, float radius, const WorldShape& shape) {
    using K = WorldShape::Kind;
    const float reach = radius + kTol;
    switch (shape.kind) {
        case K::Sphere:
            return (shape.center - center).SqrLength() <= Sq(reach + shape.radius);
        case K::Box:
            return PointBoxDistanceSq(center, shape) <= Sq(reach);
        case K::Capsule: {
            Vec3 a, b;
            SegmentOf(shape, a, b);
            return PointSegmentDistanceSq(center, a, b) <= Sq(reach + shape.radius);
        }
    }
    return false;
}

bool Touching(const WorldShape& query, const WorldShape& shape) {
    using K = WorldShape::Kind;
    if (query.kind == K::Sphere) return SphereTouching(query.center, query.radius, shape);
    // From here the query's halfExtents and axes are read, so it must be a box. Distance is
    // symmetric: the collider's centre or core segment is measured against the query box, and its
    // radius goes into the reach.
    switch (shape.kind) {
        case K::Sphere:
            return PointBoxDistanceSq(shape.center, query) <= Sq(shape.radius + kTol);
        case K::Box:
            return BoxesTouch(query, shape);
        case K::Capsule: {
            Vec3 a, b;
            SegmentOf(shape, a, b);
            return SegmentBoxDistanceSq(a, b, query) <= Sq(shape.radius + kTol);
        }
    }
    return false;
}

}  // namespace Engine
