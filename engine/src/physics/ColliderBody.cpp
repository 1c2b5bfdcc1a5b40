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

// A capsule whose radius and length can change in place (the stock one keeps its margin).
class ResizableCapsule final : public btCapsuleShape {
  public:
    void Fit(float radius, float halfSegment, int axis) {
        m_upAxis = axis;
        btVector3 dims(radius, radius, radius);
        dims[axis] = halfSegment;
        m_implicitShapeDimensions = dims;
        m_collisionMargin = radius;  // a capsule's margin is its radius
    }
};

std::unique_ptr<btConvexInternalShape> MakeShape(WorldShape::Kind kind) {
    switch (kind) {
        case WorldShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
            box->setMargin(0);  // exact faces and edges, and flat boxes stay flat
            return box;
        }
        case WorldShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(1.0f);
        case WorldShape::Kind::Capsule:
            return std::make_unique<ResizableCapsule>();
    }
    return nullptr;
}

void FitShape(btConvexInternalShape& shape, const WorldShape& w) {
    switch (w.kind) {
        case WorldShape::Kind::Box:
            shape.setImplicitShapeDimensions(
                btVector3(w.halfExtents.x, w.halfExtents.y, w.halfExtents.z));
            break;
        case WorldShape::Kind::Sphere:
            static_cast<btSphereShape&>(shape).setUnscaledRadius(w.radius);
            break;
        case WorldShape::Kind::Capsule:
            static_cast<ResizableCapsule&>(shape).Fit(w.radius, w.halfSegment, w.axis);
            break;
    }
}

Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

ColliderBody::ColliderBody(Collider& o) : owner(o), order(nextOrder++) {
    world = Describe(owner);
    shape = MakeShape(world.kind);
    FitShape(*shape, world);
    object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setUserPointer(this);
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
    FitShape(*shape, world);
    const Quaternion& q = world.rotation;
    object->setWorldTransform(
        btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                    btVector3(world.center.x, world.center.y, world.center.z)));
    syncedVersion = owner.GetTransform().WorldVersion();
}

}  // namespace Engine
