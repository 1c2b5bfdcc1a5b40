/*
 * Turns a camera's transform, field of view and clip planes into screen mappings and matrices, and
 * finds the cameras in use. Points go to pixels and back through the same half-angle tangent and
 * aspect ratio, with the camera looking along its local +z. Enabled cameras register in the
 * RenderWorld, which Main and CollectActive search.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "RenderWorld.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace Engine {

Camera::~Camera() = default;

void Camera::SetFieldOfView(float degrees) {
    // Keeps the half angle between 0 and 90 degrees, so the tangent that the projections divide by
    // is positive and finite.
    fieldOfView_ = Mathf::Clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    near_ = std::max(1e-4f, nearPlane);
    // Measured from the near plane as clamped above, so a far plane in front of it still leaves a
    // thin range: near 5 and far 2 become 5 and 5.001.
    far_ = std::max(near_ + 1e-3f, farPlane);
}

float Camera::Aspect() {
    return float(Screen::width()) / float(Screen::height());
}

// The returned z is the true view depth, negative behind the camera. At 90 degrees tanHalf is 1,
// so a point at height 5 and depth 10 has ndcY 0.5 and lands three quarters of the way up the
// screen.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    Vec3 p = t.Rotation().Inverse() * (world - t.Position());
    float tanHalf = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    // A point on the camera plane has no projection; keep it finite and far out.
    float z = std::fabs(p.z) < 1e-6f ? (p.z < 0 ? -1e-6f : 1e-6f) : p.z;
    float ndcX = p.x / (z * tanHalf * Aspect());
    float ndcY = p.y / (z * tanHalf);
    return {(ndcX + 1) * 0.5f * float(Screen::width()), (ndcY + 1) * 0.5f * float(Screen::height()),
            p.z};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    const Transform& t = GetTransform();
    float tanHalf = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    float ndcX = screen.x / float(Screen::width()) * 2 - 1;
    float ndcY = screen.y / float(Screen::height()) * 2 - 1;
    Vec3 local{ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1};
    Quaternion r = t.Rotation();
    // The ray starts on the near plane, not at the camera: local has z 1, so scaling it by near_
    // gives depth near_.
    return {t.Position() + r * (local * near_), (r * local).Normalized()};
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vec3::One()).InverseAffine();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    float f = 1 / std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    Matrix4x4 m;
    m.m[0][0] = f / aspect;
    m.m[1][1] = f;
    // With w set to the view depth below, this term and the next map near_ to -1 and far_ to 1
    // after the divide.
    m.m[2][2] = (far_ + near_) / (far_ - near_);
    m.m[3][2] = -2 * far_ * near_ / (far_ - near_);
    m.m[2][3] = 1;
    m.m[3][3] = 0;
    return m;
}

Camera* Camera::Main() {
    auto* world = RenderWorld::TryGet();
    if (!world) return nullptr;
    auto live = [](const Camera& c) { return c.IsActiveAndEnabled(); };
    if (Camera* tagged =
            world->cameras.FindFirst([&](const Camera& c) { return live(c) && c.mainTagged_; }))
        return tagged;
    return world->cameras.FindFirst(live);
}

void Camera::CollectActive(std::vector<Camera*>& out) {
    out.clear();
    if (auto* world = RenderWorld::TryGet())
        world->cameras.Collect(out, [](Camera& c) { return c.IsActiveAndEnabled(); });
}

void Camera::OnEnable() {
    RenderWorld::Get().cameras.Add(this);
}

void Camera::OnDisable() {
    if (auto* world = RenderWorld::TryGet()) world->cameras.Remove(this);
}

std::unique_ptr<Component> Camera::Clone() const {
    auto copy = std::make_unique<Camera>();
    copy->fieldOfView_ = fieldOfView_;
    copy->near_ = near_;
    copy->far_ = far_;
    copy->background_ = background_;
    copy->cullingMask_ = cullingMask_;
    copy->mainTagged_ = mainTagged_;
    return copy;
}

}  // namespace Engine
