/*
 * Runs the base node's wait and, in the same call, turns the unit toward the remembered sound by
 * at most one frame's share of its turning speed.
 */
#include "units/nodes/RotateToPlayerNode.h"

#include "core/utilities/MathUtil.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"

namespace Game::Enemy {

void RotateToPlayerNode::Process() {
    TimeNode::Process();
    UnitView& view = View();
    Engine::Transform& transform = view.GetTransform();
    const float angle =
        Utilities::MathUtil::GetAngle(view.Position(), _enemyController->LastHearVictim);
    // GetAngle points from the sound to the unit; heading 0 faces +z, 90 faces +x.
    const float wanted = 270 - angle;
    const float current = transform.LocalEulerAngles().y;
    const float limit = Engine::Time::deltaTime() * _enemyController->RotationSpeed();
    // The difference is signed and takes the shorter way round: from 350 to 20 it is 30, so a
    // limit of 3 gives heading 353.
    const float step =
        Engine::Mathf::Clamp(Engine::Mathf::DeltaAngle(current, wanted), -limit, limit);
    transform.SetLocalEulerAngles({0, current + step, 0});
}

}  // namespace Game::Enemy
