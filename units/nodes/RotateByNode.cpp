#include "units/nodes/RotateByNode.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"

namespace Game::Enemy {

std::string RotateByNode::ToString() const {
    return Node::ToString() + " Angle: " + NodeNumberText(_angle);
}

void RotateByNode::Entered() {
    UnitView& view = View();
    _startAngle = view.GetTransform().LocalEulerAngles().y;
    _startTime = Engine::Time::time();
    // The size of the angle: a negative one takes as long as a positive one. No turning
    // speed means no time at all (the turn is made at once).
    const float speed = _enemyController->RotationSpeed();
    _time = speed > 0 ? std::fabs(_angle) / speed : 0;
    view.Walk();
}

void RotateByNode::Dispose() {
    if (UnitView* view = ViewRef().Get()) view->Idle();
}

void RotateByNode::Process() {
    const float t = _time > 0 ? (Engine::Time::time() - _startTime) / _time : 1;
    const float heading = _startAngle + _angle * Engine::Mathf::Clamp01(t);
    View().GetTransform().SetLocalEulerAngles({0, heading, 0});
    if (t >= 1) NextNode();
}

}  // namespace Game::Enemy
