#include "world/DoorView.h"

#include <cmath>

#include "core/ActionExtentions.h"
#include "core/utilities/MathUtil.h"
#include "core/utils/LayerUtils.h"
#include "engine/Audio.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "game/model/LevelView.h"
#include "world/UnitBodies.h"

namespace Game {
namespace {
using Engine::Vec3;
constexpr float kPushVolume = 0.7f;
// Degrees of swing below which a door is at rest.
constexpr float kRestSpeed = 1e-3f;

// The units do not move between the doors' turns in one physics step: one gathering serves
// every door of the step. Made with the program, not in the first door's frame.
UnitBodies bodies;
const UnitBodies& BodiesThisStep(const LevelView& level) {
    static float gatheredAt = -1;
    static Engine::ObjectId gatheredFor;
    const float now = Engine::Time::fixedTime();
    if (now != gatheredAt || level.Id() != gatheredFor) {
        bodies.Gather(level);
        gatheredAt = now;
        gatheredFor = level.Id();
    }
    return bodies;
}
}  // namespace

void DoorView::Setup(const DoorViewDef& def) {
    _box = def.box;
    _angleOffset = def.angleOffset;
    _lerpFactor = def.lerpFactor;
    _speedFading = def.speedFading;
}

void DoorView::SetLevel(LevelView* level) {
    _level = level;
}

void DoorView::Awake() {
    _startAngle = GetTransform().EulerAngles().y;
    _layerMask = Utils::LayerUtils::GetDoorsLayerMask();
}

float DoorView::Deflection(float startAngle, float pusherAngle, float side, float angleOffset) {
    float d = startAngle + pusherAngle + side * angleOffset;
    d = Engine::Mathf::Clamp(d - std::floor(d / 360) * 360, 0, 360);
    if (d > 180) d -= 360;
    return Engine::Mathf::Clamp(d, -90, 90);
}

float DoorView::DirectionPointByTheLine(Vec3 position, Vec3 start, Vec3 end) {
    const double cross = double(position.x - start.x) * (end.z - start.z) -
                         double(position.z - start.z) * (end.x - start.x);
    return float(Utilities::MathUtil::Sign(cross));
}

void DoorView::FixedUpdate() {
    const Engine::BoxCollider& box = *_box;
    const Vec3 c = box.Center();
    const float half = 0.5f * box.Size().x;
    const Engine::Transform& t = GetTransform();
    const Vec3 hinge = t.TransformPoint({c.x - half, c.y, c.z});
    const Vec3 end = t.TransformPoint({c.x + half, c.y, c.z});

    Engine::RaycastHit hit;
    if (FindPusher(hinge, end, hit)) {
        Push(*hit.collider, *hit.transform, hinge, end);
        return;
    }
    _pushed = false;
    if (LastPusherNear(hinge)) return;
    SwingBack();
}

bool DoorView::FindPusher(Vec3 hinge, Vec3 end, Engine::RaycastHit& hit) const {
    using Engine::Physics;
    constexpr auto kIgnoreTriggers = Engine::QueryTriggerInteraction::Ignore;
    // Only a unit's body pushes: with every unit off the line the looks would find none.
    if (const LevelView* level = _level.Get();
        level && !BodiesThisStep(*level).AnyAcross(hinge, end))
        return false;
    // A wall or another door on the line counts as nobody, and then the line is not looked
    // along the other way.
    if (!Physics::Linecast(hinge, end, hit, _layerMask, kIgnoreTriggers) &&
        !Physics::Linecast(end, hinge, hit, _layerMask, kIgnoreTriggers))
        return false;
    return dynamic_cast<Engine::CapsuleCollider*>(hit.collider) && hit.transform;
}

void DoorView::Push(Engine::Collider& pusher, Engine::Transform& body, Vec3 hinge, Vec3 end) {
    _lastDetectedCollisionTarget = &body;
    const Vec3 p = body.Position();
    const float a = Utilities::MathUtil::GetAngle(p, hinge);
    const float side = DirectionPointByTheLine(p, hinge, end);
    _speed = Deflection(_startAngle, a, side, _angleOffset);
    SetYaw(_startAngle - _speed);
    _angle = 0;
    if (!_pushed) Engine::Audio::Play("door", kPushVolume);
    _pushed = true;
    Core::ActionExtentions::SafeInvoke(COLLISION, &pusher);
}

bool DoorView::LastPusherNear(Vec3 hinge) const {
    const Engine::Transform* last = _lastDetectedCollisionTarget.Get();
    if (!last) return false;
    const Vec3 q = last->Position();
    return Vec3::Distance(q, {hinge.x, q.y, hinge.z}) <= _box->Size().x + kColliderRadius;
}

void DoorView::SwingBack() {
    // A swing too small to see or to move anything ends at rest, rather than turning the
    // leaf (and its collider) by millionths of a degree for the best part of a minute.
    if (_speed != 0 && std::fabs(_speed) < kRestSpeed) {
        _speed = 0;
        SetYaw(_startAngle);
        return;
    }
    const float phase = _angle + _lerpFactor * Engine::Time::fixedDeltaTime();
    const float yaw = _startAngle - _speed * std::cos(phase);
    _speed *= _speedFading;
    _angle = phase;
    SetYaw(yaw);
}

void DoorView::SetYaw(float yaw) {
    // A leaf at rest gets the same yaw step after step: nothing to move then.
    if (yaw == _appliedYaw) return;
    _appliedYaw = yaw;
    GetTransform().SetEulerAngles({0, yaw, 0});
}

}  // namespace Game
