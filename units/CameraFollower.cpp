/*
 * Eases the camera after one unit at a fixed offset and pulls it back towards a sphere around the
 * world origin. SetTarget measures that offset from the rest position stored in Awake, so Awake
 * must run first; LateUpdate then applies it. Zoom acts on the main camera separately.
 */
#include "units/CameraFollower.h"

#include "engine/Camera.h"
#include "engine/Transform.h"
#include "engine/Tween.h"

namespace Game {

void CameraFollower::Awake() { _defaultPosition = GetTransform().Position(); }

void CameraFollower::ResetToDefaultPosition() { GetTransform().SetPosition(_defaultPosition); }

void CameraFollower::SetTarget(Engine::GameObject* target) {
    SetEnabled(target != nullptr);
    if (!target) return;
    Engine::Transform& camera = GetTransform();
    // Back to rest first, so the offset does not depend on where the last target left the camera.
    // With rest (0, 10, -5) and target (3, 0, 4) the camera starts at (3, 10, -1) and difference
    // is (0, -10, 5).
    camera.SetPosition(_defaultPosition);
    player = target;
    _transform = &camera;
    _clampedPosition = camera.Position();
    startPos = camera.Position() + target->GetTransform().Position();
    camera.SetPosition(startPos);
    difference = target->GetTransform().Position() - camera.Position();
}

void CameraFollower::LateUpdate() {
    Engine::GameObject* target = player.Get();
    if (!target) return;
    Engine::Transform& camera = GetTransform();
    float t = Engine::Mathf::Clamp01(lerpFactor);
    Engine::Vec3 wanted = target->GetTransform().Position() - difference;
    Engine::Vec3 position = camera.Position();
    position = position + (wanted - position) * t;
    _clampedPosition = position;
    if (_clampedPosition.Length() > Radius) _clampedPosition = _clampedPosition.Normalized() * Radius;
    // Eased as well, so the radius is a soft limit: at distance 60 with Radius 50 and t 0.1 the
    // camera comes in to 59.
    position = position + (_clampedPosition - position) * t;
    camera.SetPosition(position);
}

float CameraFollower::Zoom() const {
    Engine::Camera* camera = Engine::Camera::Main();
    return camera ? camera->FieldOfView() : 0;
}

void CameraFollower::SetZoom(float fieldOfView) {
    if (Engine::Camera* camera = Engine::Camera::Main()) camera->SetFieldOfView(fieldOfView);
}

void CameraFollower::ZoomTo(float zoom, float duration) {
    // Two running zooms would both write the field of view, so the earlier one ends first.
    Engine::Tweens::Kill(static_cast<const Engine::Object*>(this)->Id());
    // The tween holds the follower weakly: a destroyed rig leaves nothing dangling.
    Engine::Ref<CameraFollower> self(this);
    Engine::Tweens::To([self] { return self ? self->Zoom() : 0.0f; },
                       [self](float v) {
                           if (self) self->SetZoom(v);
                       },
                       zoom, ZoomDuration * duration)
        .SetTarget(static_cast<const Engine::Object*>(this));
    if (Engine::Mathf::Approximately(duration, 0)) SetZoom(zoom);
}

}  // namespace Game
