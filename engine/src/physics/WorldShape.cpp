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

// Entry distance of a ray starting outside the sphere; negative when it misses.
double SphereEntry(D3 o, D3 d, D3 c, double r) {
    D3 oc = o - c;
    double b = Dot(oc, d);
    double disc = b * b - (Dot(oc, oc) - r * r);
    if (disc < 0) return -1;
    return -b - std::sqrt(disc);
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
            double along = std::clamp(p[axis], -halfSeg, halfSeg);
            D3 nearest =
                axis == 0 ? D3(along, 0, 0) : (axis == 1 ? D3(0, along, 0) : D3(0, 0, along));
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
    double tNear = -1e300, tFar = 1e300;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12) {
            if (std::abs(p[i]) > half[i]) return false;
            continue;
        }
        double t1 = (-half[i] - p[i]) / d[i];
        double t2 = (half[i] - p[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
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
bool RayCapsule(D3 p, D3 d, double r, double halfSeg, int axis, double maxT, double& t, D3& n) {
    D3 a(0, 0, 0), b(0, 0, 0);
    if (axis == 0) a.x = -halfSeg, b.x = halfSeg;
    if (axis == 1) a.y = -halfSeg, b.y = halfSeg;
    if (axis == 2) a.z = -halfSeg, b.z = halfSeg;
    double best = 1e300;
    // Side of the cylinder, between the caps.
    D3 dPerp = d;
    D3 pPerp = p;
    if (axis == 0) dPerp.x = 0, pPerp.x = 0;
    if (axis == 1) dPerp.y = 0, pPerp.y = 0;
    if (axis == 2) dPerp.z = 0, pPerp.z = 0;
    double qa = Dot(dPerp, dPerp);
    if (qa > 1e-12) {
        double qb = Dot(pPerp, dPerp);
        double disc = qb * qb - qa * (Dot(pPerp, pPerp) - r * r);
        if (disc >= 0) {
            double tc = (-qb - std::sqrt(disc)) / qa;
            double y = p[axis] + tc * d[axis];
            if (tc >= 0 && y >= -halfSeg && y <= halfSeg) best = tc;
        }
    }
    // The caps: the first entry into the union is the first entry into any piece.
    for (D3 c : {a, b}) {
        double ts = SphereEntry(p, d, c, r);
        if (ts >= 0 && ts < best) best = ts;
    }
    if (best > maxT) return false;
    t = best;
    D3 hit = p + d * t;
    double y = std::clamp(hit[axis], -halfSeg, halfSeg);
    D3 core = axis == 0 ? D3(y, 0, 0) : (axis == 1 ? D3(0, y, 0) : D3(0, 0, y));
    n = (hit - core) * (r > 0 ? 1.0 / r : 0.0);
    return true;
}

}  // namespace

bool IntersectRay(const WorldShape& s, Vec3 origin, Vec3 direction, float maxT, float& t,
                  Vec3& normal) {
    const RayStart start = StartOf(s, origin);
    if (start.inside) return false;
    return IntersectRayFrom(s, start, direction, maxT, t, normal);
}

RayStart StartOf(const WorldShape& s, Vec3 origin) {
    const D3 p(s.ToLocal(origin - s.center));
    return {p.x, p.y, p.z, Inside(s, p)};
}

bool IntersectRayFrom(const WorldShape& s, const RayStart& start, Vec3 direction, float maxT,
                      float& t, Vec3& normal) {
    const D3 p(start.x, start.y, start.z);
    D3 d(s.ToLocal(direction));
    double tt = 0;
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            int axis = 0;
            double sign = 1;
            if (!RayBox(p, d, s.halfExtents, maxT, tt, axis, sign)) return false;
            Vec3 n;
            (axis == 0 ? n.x : (axis == 1 ? n.y : n.z)) = float(sign);
            normal = s.ToWorld(n);
            break;
        }
        case WorldShape::Kind::Sphere: {
            double r = s.radius;
            tt = SphereEntry(p, d, D3(0, 0, 0), r);
            if (tt < 0 || tt > maxT) return false;
            D3 n = (p + d * tt) * (r > 0 ? 1.0 / r : 0.0);
            normal = s.ToWorld(n.ToVec3());
            break;
        }
        case WorldShape::Kind::Capsule: {
            D3 n(0, 0, 0);
            if (!RayCapsule(p, d, s.radius, s.halfSegment, s.axis, maxT, tt, n)) return false;
            normal = s.ToWorld(n.ToVec3());
            break;
        }
    }
    t = float(tt);
    return true;
}

Bounds WorldBounds(const WorldShape& s) {
    Bounds b;
    b.center = s.center;
    switch (s.kind) {
        case WorldShape::Kind::Box: {
            Vec3 ax = s.axes[0], ay = s.axes[1], az = s.axes[2];
            Vec3 h = s.halfExtents;
            b.extents = {std::abs(ax.x) * h.x + std::abs(ay.x) * h.y + std::abs(az.x) * h.z,
                         std::abs(ax.y) * h.x + std::abs(ay.y) * h.y + std::abs(az.y) * h.z,
                         std::abs(ax.z) * h.x + std::abs(ay.z) * h.y + std::abs(az.z) * h.z};
            break;
        }
        case WorldShape::Kind::Sphere:
            b.extents = {s.radius, s.radius, s.radius};
            break;
        case WorldShape::Kind::Capsule: {
            Vec3 local;
            (s.axis == 0 ? local.x : (s.axis == 1 ? local.y : local.z)) = s.halfSegment;
            Vec3 a = s.ToWorld(local);
            b.extents = {std::abs(a.x) + s.radius, std::abs(a.y) + s.radius,
                         std::abs(a.z) + s.radius};
            break;
        }
    }
    return b;
}

}  // namespace Engine
