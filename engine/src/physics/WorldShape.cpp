/*
 * Intersects rays with boxes, spheres and capsules, and computes the world bounds of turned
 * shapes. A ray test has two halves: StartOf does the work that depends on the origin alone, and
 * IntersectRayFrom finishes it for one direction, so rays from one origin can share a RayStart.
 * IntersectRay runs both. The math is done in the shape's own frame, and the normal is turned back
 * to the world at the end. A start inside or touching the shape gives no hit, and IntersectRayFrom
 * relies on its caller to have checked that.
 */
#include "physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Ray math runs in double: hit distances stay exact to well below a millimetre.
struct D3 {
    double x, y, z;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit D3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}
    D3 operator+(D3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(D3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    Vec3 ToVec3() const { return {float(x), float(y), float(z)}; }
};
double Dot(D3 a, D3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Entry distance of a ray starting outside the sphere; negative when it misses. `oc` is the
// start less the centre and `k` is |oc|^2 - r^2.
double SphereEntry(D3 oc, D3 d, double k) {
    // With d of unit length the distances solve t² + 2bt + k = 0, and the smaller root is the
    // entry. For oc = (-5, 0, 0), d = (1, 0, 0) and radius 1, k = 24, b = -5, disc = 1 and the
    // entry is 4. From outside k is positive, so a sphere behind the start gives a negative root,
    // which callers treat as a miss too.
    double b = Dot(oc, d);
    double disc = b * b - k;
    if (disc < 0) return -1;
    return -b - std::sqrt(disc);
}

D3 WithAxis(D3 v, int axis, double value) {
    if (axis == 0) v.x = value;
    if (axis == 1) v.y = value;
    if (axis == 2) v.z = value;
    return v;
}

// Whether a ray from `p` (in the shape's frame) starts inside or touching the shape.
bool Inside(const WorldShape& s, D3 p) {
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            const Vec3 h = s.halfExtents;
            const double half[3] = {h.x, h.y, h.z};
            bool inside = true;
            for (int i = 0; i < 3; ++i)
                inside = inside && std::abs(p[i]) <= half[i] + kTouchTolerance;
            return inside;
        }
        case WorldShape::Kind::Sphere: {
            double r = s.radius;
            double rt = r + kTouchTolerance;
            return Dot(p, p) <= rt * rt;
        }
        case WorldShape::Kind::Capsule: {
            const double r = s.radius, halfSeg = s.halfSegment;
            const int axis = s.axis;
            // The nearest point of the core segment; the capsule is all that lies within the
            // radius of it.
            double along = std::clamp(p[axis], -halfSeg, halfSeg);
            D3 nearest = WithAxis(D3(0, 0, 0), axis, along);
            D3 off = p - nearest;
            double rt = r + kTouchTolerance;
            return Dot(off, off) <= rt * rt;
        }
    }
    return false;
}

// A ray from outside the box.
bool RayBox(D3 p, D3 d, Vec3 h, double maxT, double& t, int& axis, double& sign) {
    const double half[3] = {h.x, h.y, h.z};
    // Entry into the box is the latest entry into any slab, and exit the earliest exit. For p =
    // (-5, 0.5, 0), d = (1, 0, 0) and half extents 1, x gives 4 to 6 while y and z set no limit,
    // so t = 4, axis = 0 and sign = -1.
    double tNear = -1e300, tFar = 1e300;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them: it either misses outright or the slab
        // sets no limit. This also keeps the division below away from zero.
        if (std::abs(d[i]) < 1e-12) {
            if (std::abs(p[i]) > half[i]) return false;
            continue;
        }
        double t1 = (-half[i] - p[i]) / d[i];
        double t2 = (half[i] - p[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The strict comparison lets the lower axis keep the normal when a ray enters through an
        // edge or corner. The sign opposes the direction, so the normal faces the start.
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = d[i] > 0 ? -1.0 : 1.0;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (tNear < 0 || tNear > maxT) return false;
    t = tNear;
    return true;
}

// A ray from outside the capsule.
bool RayCapsule(const RayStart& start, D3 p, D3 d, double r, double halfSeg, int axis, double maxT,
                double& t, D3& n) {
    double best = 1e300;
    // Side of the cylinder, between the caps.
    D3 dPerp = WithAxis(d, axis, 0);
    D3 pPerp = WithAxis(p, axis, 0);
    double qa = Dot(dPerp, dPerp);
    // A ray running along the axis cannot enter through the side, so only the caps are tried.
    if (qa > 1e-12) {
        double qb = Dot(pPerp, dPerp);
        double disc = qb * qb - qa * start.k[0];
        if (disc >= 0) {
            double tc = (-qb - std::sqrt(disc)) / qa;
            double y = p[axis] + tc * d[axis];
            // Roots beyond the segment's ends lie on the endless cylinder but not on the capsule.
            // A start above a cap but within the radius has a negative k[0] and so a negative root
            // here, which leaves the hit to the caps.
            if (tc >= 0 && y >= -halfSeg && y <= halfSeg) best = tc;
        }
    }
    // The caps: the first entry into the union is the first entry into any piece.
    for (int cap = 0; cap < 2; ++cap) {
        const D3 oc = WithAxis(p, axis, cap == 0 ? start.capLow : start.capHigh);
        double ts = SphereEntry(oc, d, start.k[1 + cap]);
        // The inner half of each cap sphere lies within the capsule, so testing whole spheres
        // cannot bring the entry forward.
        if (ts >= 0 && ts < best) best = ts;
    }
    // When no piece was hit, best is still 1e300, which exceeds any finite maxT.
    if (best > maxT) return false;
    t = best;
    D3 hit = p + d * t;
    double y = std::clamp(hit[axis], -halfSeg, halfSeg);
    D3 core = WithAxis(D3(0, 0, 0), axis, y);
    // The hit lies at distance r from the core, so dividing by r gives unit length. A capsule of
    // zero radius gets a zero normal instead of a division by zero.
    n = (hit - core) * (r > 0 ? 1.0 / r : 0.0);
    return true;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// On a miss t and normal keep the values they had.
bool IntersectRay(const WorldShape& s, Vec3 origin, Vec3 direction, float maxT, float& t,
                  Vec3& normal) {
    const RayStart start = StartOf(s, origin);
    if (start.inside) return false;
    return IntersectRayFrom(s, start, direction, maxT, t, normal);
}

RayStart StartOf(const WorldShape& s, Vec3 origin) {
    const D3 p(s.ToLocal(origin - s.center));
    RayStart start;
    start.x = p.x, start.y = p.y, start.z = p.z;
    start.inside = Inside(s, p);
    // The terms below are not filled for such a start, so it must not go on to IntersectRayFrom.
    if (start.inside) return start;
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            const Vec3 h = s.halfExtents;
            // A box of no thickness on an axis sees the sign of a zero in the start.
            start.aligned = s.axes[0].x == 1 && s.axes[0].y == 0 && s.axes[0].z == 0 &&
                            s.axes[1].x == 0 && s.axes[1].y == 1 && s.axes[1].z == 0 &&
                            s.axes[2].x == 0 && s.axes[2].y == 0 && s.axes[2].z == 1 && h.x > 0 &&
                            h.y > 0 && h.z > 0;
            break;
        }
        case WorldShape::Kind::Sphere: {
            double r = s.radius;
            start.k[0] = Dot(p, p) - r * r;
            break;
        }
        case WorldShape::Kind::Capsule: {
            const double r = s.radius, halfSeg = s.halfSegment;
            const int axis = s.axis;
            const D3 pPerp = WithAxis(p, axis, 0);
            // k[0] belongs to the side, k[1] to the low cap and k[2] to the high one; RayCapsule
            // reads them in this order.
            start.k[0] = Dot(pPerp, pPerp) - r * r;
            const double low = -halfSeg, high = halfSeg;
            // The start's position along the axis as seen from each cap's centre: with halfSeg = 1
            // and p[axis] = 3 these are 4 and 2.
            start.capLow = p[axis] - low;
            start.capHigh = p[axis] - high;
            for (int cap = 0; cap < 2; ++cap) {
                const D3 oc = WithAxis(p, axis, cap == 0 ? start.capLow : start.capHigh);
                start.k[1 + cap] = Dot(oc, oc) - r * r;
            }
            break;
        }
    }
    return start;
}

bool IntersectRayFrom(const WorldShape& s, const RayStart& start, Vec3 direction, float maxT,
                      float& t, Vec3& normal) {
    const D3 p(start.x, start.y, start.z);
    double tt = 0;
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            // With the world's axes the turn into the box's frame only changes the signs of
            // zeros, which the slabs never look at.
            const bool aligned = start.aligned && Finite(direction);
            const D3 d(aligned ? direction : s.ToLocal(direction));
            int axis = 0;
            double sign = 1;
            if (!RayBox(p, d, s.halfExtents, maxT, tt, axis, sign)) return false;
            Vec3 n;
            (axis == 0 ? n.x : (axis == 1 ? n.y : n.z)) = float(sign);
            // Turned back, a unit axis comes out as itself, its zeros positive as here.
            normal = aligned ? n : s.ToWorld(n);
            break;
        }
        case WorldShape::Kind::Sphere: {
            const D3 d(s.ToLocal(direction));
            double r = s.radius;
            tt = SphereEntry(p, d, start.k[0]);
            // A negative distance stands both for a miss and for a sphere behind the start.
            if (tt < 0 || tt > maxT) return false;
            D3 n = (p + d * tt) * (r > 0 ? 1.0 / r : 0.0);
            normal = s.ToWorld(n.ToVec3());
            break;
        }
        case WorldShape::Kind::Capsule: {
            const D3 d(s.ToLocal(direction));
            D3 n(0, 0, 0);
            if (!RayCapsule(start, p, d, s.radius, s.halfSegment, s.axis, maxT, tt, n))
                return false;
            normal = s.ToWorld(n.ToVec3());
            break;
        }
    }
    // Narrowed only now, after the comparisons with maxT were made in double.
    t = float(tt);
    return true;
}

// Only capsules are told apart here; other kinds are measured by their halfExtents.
Bounds TurnedBounds(const WorldShape& s) {
    Bounds b;
    b.center = s.center;
    if (s.kind == WorldShape::Kind::Capsule) {
        Vec3 local;
        (s.axis == 0 ? local.x : (s.axis == 1 ? local.y : local.z)) = s.halfSegment;
        // The segment is symmetric about the centre, so the absolute values of one turned half
        // give its reach on each world axis, and the radius adds equally to all three.
        Vec3 a = s.ToWorld(local);
        b.extents = {std::abs(a.x) + s.radius, std::abs(a.y) + s.radius, std::abs(a.z) + s.radius};
        return b;
    }
    Vec3 ax = s.axes[0], ay = s.axes[1], az = s.axes[2];
    Vec3 h = s.halfExtents;
    // Each world extent sums what the three turned half axes reach along it. Half extents (2, 1,
    // 1) turned 90 degrees about z have ax = (0, 1, 0) and ay = (-1, 0, 0), giving (1, 2, 1).
    // Without the absolute values opposite signs would cancel and the bounds would come out too
    // small.
    b.extents = {std::abs(ax.x) * h.x + std::abs(ay.x) * h.y + std::abs(az.x) * h.z,
                 std::abs(ax.y) * h.x + std::abs(ay.y) * h.y + std::abs(az.y) * h.z,
                 std::abs(ax.z) * h.x + std::abs(ay.z) * h.y + std::abs(az.z) * h.z};
    return b;
}

}  // namespace Engine
