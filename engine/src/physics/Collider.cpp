/*
 * Ties a collider component to its body in the physics system and holds the box tests and the
 * setters and clones of the three shapes. Enabling registers the body; disabling or destroying
 * takes it out. Each setter here stores its value and then goes through ShapeChanged, which
 * invalidates the body if it is registered.
 */
#include "engine/Collider.h"

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SphereCollider.h"
#include "physics/ColliderBody.h"
#include "physics/PhysicsSystem.h"

namespace Engine {

Collider::Collider(ShapeKind kind) : kind_(kind) {}

Collider::~Collider() {
    // The system is set only while registered, so a collider already disabled is not removed
    // twice. This runs before body_ is freed.
    if (body_ && body_->system) body_->system->Remove(*body_);
}

void Collider::OnEnable() {
    PhysicsSystem& system = Runtime::Get<PhysicsSystem>();  // first: it hooks the allocator
    // The body outlives a disable, so its creation order, which sorts overlap results, survives
    // toggling.
    if (!body_) body_ = std::make_unique<ColliderBody>(*this);
    system.Add(*body_);
}

void Collider::OnDisable() {
    if (body_ && body_->system) body_->system->Remove(*body_);
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (body_ && body_->system) body_->system->Invalidate(*body_);
}

Bounds Collider::GetBounds() const {
    // Described afresh from the transform, so it needs no body and is current even while disabled.
    return WorldBounds(ColliderBody::Describe(*this));
}

// body_ is left out: a copy makes its own when first enabled.
void Collider::CopyColliderSettings(Collider& into) const {
    into.center_ = center_;
    into.isTrigger_ = isTrigger_;
}

bool Bounds::Contains(Vec3 p) const {
    Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    // Touching faces count: spans 0..1 and 1..2 intersect.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<Component> BoxCollider::Clone() const {
    auto copy = std::make_unique<BoxCollider>();
    CopyColliderSettings(*copy);
    copy->size_ = size_;
    return copy;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<Component> SphereCollider::Clone() const {
    auto copy = std::make_unique<SphereCollider>();
    CopyColliderSettings(*copy);
    copy->radius_ = radius_;
    return copy;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<Component> CapsuleCollider::Clone() const {
    auto copy = std::make_unique<CapsuleCollider>();
    CopyColliderSettings(*copy);
    copy->radius_ = radius_;
    copy->height_ = height_;
    copy->direction_ = direction_;
    return copy;
}

}  // namespace Engine
