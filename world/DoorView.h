#pragma once
// A swinging door leaf with no joint and no body. In every physics step it looks along the
// centre line of its own box (the leaf's local x axis, from the hinge end) for a unit's
// body; when one is there the leaf turns away from it at once, and when nobody pushes (and
// the last pusher has gone beyond the leaf's reach) it swings back to rest in a damped
// oscillation, at rest once the swing is below a thousandth of a degree. Every pushing step
// is told through COLLISION with the pusher's collider.
//
// The leaf turns about its transform's pivot, which must be the hinge: the box runs along
// local +x from it.

#include <cstdint>
#include <limits>

#include "core/Action.h"
#include "engine/BoxCollider.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace Engine {
class Collider;
struct RaycastHit;
}  // namespace Engine

namespace Game {

class LevelView;

struct DoorViewDef {
    Engine::Ref<Engine::BoxCollider> box;
    float angleOffset = 25;
    float lerpFactor = 8;
    float speedFading = 0.96f;
};

class DoorView final : public Engine::Script {
  public:
    // Raised on every physics step in which a unit pushes the door, with its collider (valid
    // for that call only).
    Core::Action<Engine::Collider*> COLLISION;

    // Reach beyond the leaf's length within which the last pusher still holds the door.
    static constexpr float kColliderRadius = 0.8f;

    // Scene-set.
    Engine::Ref<Engine::BoxCollider> _box;
    // Degrees beyond the pusher's direction that the leaf is turned.
    float _angleOffset = 25;
    // Radians per second at which the swing's phase advances.
    float _lerpFactor = 8;
    // Factor on the swing's amplitude per physics step.
    float _speedFading = 0.96f;

    void Setup(const DoorViewDef& def);
    // The level whose units may push the door: while none of them is near its line, the door
    // needs no look along it. Without one it always looks.
    void SetLevel(LevelView* level);

    // The deflection from rest (degrees, -90..90) for a pusher seen at `pusherAngle` from the
    // hinge on `side` (+1 or -1) of the door line.
    static float Deflection(float startAngle, float pusherAngle, float side, float angleOffset);
    // +1 when `position` lies on the line from `start` to `end` or on its left as the
    // ground-plane cross product counts it, -1 otherwise; heights are ignored.
    static float DirectionPointByTheLine(Engine::Vec3 position, Engine::Vec3 start,
                                         Engine::Vec3 end);

    // What the steps left, for tools and tests: the swing's amplitude (degrees) and phase
    // (radians), the rest yaw, and whether the latest step was a push.
    float Speed() const { return _speed; }
    float Phase() const { return _angle; }
    float StartAngle() const { return _startAngle; }
    bool IsPushed() const { return _pushed; }

  protected:
    void Awake() override;
    void FixedUpdate() override;

  private:
    // Whether a unit's body lies on the door line; `hit` then tells which.
    bool FindPusher(Engine::Vec3 hinge, Engine::Vec3 end, Engine::RaycastHit& hit) const;
    void Push(Engine::Collider& pusher, Engine::Transform& body, Engine::Vec3 hinge,
              Engine::Vec3 end);
    bool LastPusherNear(Engine::Vec3 hinge) const;
    void SwingBack();
    void SetYaw(float yaw);

    float _speed = 0;
    float _angle = 0;
    float _startAngle = 0;
    Engine::Ref<Engine::Transform> _lastDetectedCollisionTarget;
    Engine::Ref<LevelView> _level;
    uint32_t _layerMask = 0;
    bool _pushed = false;
    // The yaw last put on the transform; none at first.
    float _appliedYaw = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace Game
