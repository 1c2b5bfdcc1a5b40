#include "physics/ColliderBody.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/SphereCollider.h"

namespace Engine {
namespace {

std::atomic<uint64_t> nextOrder{1};
// Column lengths past this came from an overflow: their axes are tested.
constexpr float kHuge = 3.0e38f;

Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

ColliderBody::ColliderBody(Collider& o) : owner(o), order(nextOrder++) {
    Refresh();
}

ColliderBody::~ColliderBody() = default;

// Everything comes from the transform's world matrix, kept by the transform between moves:
// its columns are the world axes scaled. A collapsed axis (scale 0), or axes a skewing
// hierarchy leaves out of square, take the rotation and the lossy scale instead. Axes made
// from the transform's own rotation and scale alone are square to the last few bits (far
// inside the skew allowance), so their test is left out.
void ColliderBody::Shape(const Collider& c, const Matrix4x4& m, bool square, WorldShape& w) {
    const Transform& t = c.GetTransform();
    float s[3];
    bool collapsed = false;
    for (int i = 0; i < 3; ++i) {
        const Vec3 column{m.m[i][0], m.m[i][1], m.m[i][2]};
        s[i] = column.Length();
        collapsed = collapsed || !(s[i] > 1e-12f);
        if (!collapsed) w.axes[i] = column / s[i];
    }
    const bool finite = s[0] <= kHuge && s[1] <= kHuge && s[2] <= kHuge;
    if (collapsed || !square || !finite) {
        const float skew = std::max({std::abs(Vec3::Dot(w.axes[0], w.axes[1])),
                                     std::abs(Vec3::Dot(w.axes[1], w.axes[2])),
                                     std::abs(Vec3::Dot(w.axes[0], w.axes[2]))});
        if (collapsed || skew > 1e-4f) {
            w.SetRotation(t.Rotation());
            const Vec3 lossy = Abs(t.LossyScale());
            s[0] = lossy.x, s[1] = lossy.y, s[2] = lossy.z;
        }
    }
    const Vec3 scale{s[0], s[1], s[2]};
    switch (c.kind_) {
        case Collider::ShapeKind::Box: {
            w.kind = WorldShape::Kind::Box;
            Vec3 size = Abs(static_cast<const BoxCollider&>(c).Size());
            w.halfExtents = Vec3::Scale(size, scale) * 0.5f;
            break;
        }
        case Collider::ShapeKind::Sphere: {
            w.kind = WorldShape::Kind::Sphere;
            w.radius = std::abs(static_cast<const SphereCollider&>(c).Radius()) *
                       std::max({s[0], s[1], s[2]});
            break;
        }
        case Collider::ShapeKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            w.kind = WorldShape::Kind::Capsule;
            w.axis = int(cap.Direction());
            const float radial = std::max(s[(w.axis + 1) % 3], s[(w.axis + 2) % 3]);
            w.radius = std::abs(cap.Radius()) * radial;
            const float height = std::abs(cap.Height()) * s[w.axis];
            w.halfSegment = std::max(0.0f, 0.5f * height - w.radius);
            break;
        }
    }
}

WorldShape ColliderBody::Describe(const Collider& c) {
    const Transform& t = c.GetTransform();
    const Matrix4x4& m = t.LocalToWorld();
    WorldShape w;
    w.center = m.MultiplyPoint(c.center_);
    Shape(c, m, t.OwnAxes(), w);
    return w;
}

void ColliderBody::Refresh() {
    const Transform& t = owner.GetTransform();
    const Matrix4x4& m = t.LocalToWorld();
    world = WorldShape{};
    Shape(owner, m, t.OwnAxes(), world);
    offset = m.MultiplyVector(owner.center_);
    // As Shift will find it (the same sum as Shift's).
    world.center = offset + Vec3{m.m[3][0], m.m[3][1], m.m[3][2]};
    const Vec3 extents = bounds.extents;
    bounds = WorldBounds(world);
    basisVersion = t.BasisVersion();
    // A box that grew narrows the range of centres by as much (and its own rounding): a
    // unit turning about its upright capsule changes only the last bits of its box.
    const float grew[3] = {bounds.extents.x - extents.x, bounds.extents.y - extents.y,
                           bounds.extents.z - extents.z};
    float* lo[3] = {&keepLo.x, &keepLo.y, &keepLo.z};
    float* hi[3] = {&keepHi.x, &keepHi.y, &keepHi.z};
    for (int i = 0; i < 3; ++i) {
        if (grew[i] <= 0) continue;  // NaN goes on and empties the range
        *lo[i] += grew[i] + (std::abs(*lo[i]) + grew[i]) * 0x1p-21f;
        *hi[i] -= grew[i] + (std::abs(*hi[i]) + grew[i]) * 0x1p-21f;
    }
}

}  // namespace Engine
