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

Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

ColliderBody::ColliderBody(Collider& o) : owner(o), order(nextOrder++) {
    Refresh();
}

ColliderBody::~ColliderBody() = default;

WorldShape ColliderBody::Describe(const Collider& c) {
    const Transform& t = c.GetTransform();
    Vec3 scale = Abs(t.LossyScale());
    WorldShape w;
    w.center = t.TransformPoint(c.center_);
    w.SetRotation(t.Rotation());
    switch (c.kind_) {
        case Collider::ShapeKind::Box: {
            w.kind = WorldShape::Kind::Box;
            Vec3 size = Abs(static_cast<const BoxCollider&>(c).Size());
            w.halfExtents = Vec3::Scale(size, scale) * 0.5f;
            break;
        }
        case Collider::ShapeKind::Sphere: {
            w.kind = WorldShape::Kind::Sphere;
            float s = std::max({scale.x, scale.y, scale.z});
            w.radius = std::abs(static_cast<const SphereCollider&>(c).Radius()) * s;
            break;
        }
        case Collider::ShapeKind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            w.kind = WorldShape::Kind::Capsule;
            w.axis = int(cap.Direction());
            const float s[3] = {scale.x, scale.y, scale.z};
            float radial = std::max(s[(w.axis + 1) % 3], s[(w.axis + 2) % 3]);
            w.radius = std::abs(cap.Radius()) * radial;
            float height = std::abs(cap.Height()) * s[w.axis];
            w.halfSegment = std::max(0.0f, 0.5f * height - w.radius);
            break;
        }
    }
    return w;
}

void ColliderBody::Refresh() {
    world = Describe(owner);
    bounds = WorldBounds(world);
}

}  // namespace Engine
