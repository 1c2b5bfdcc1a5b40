/*
 * Picks one random direction on entry and walks the distance _radius that way, at the unit's own
 * height. Process ends the node on arrival, and Dispose stops the walk.
 */
#include "units/nodes/GoToRandomPointInRadiusNode.h"

#include <cmath>

#include "core/utilities/MathUtil.h"
#include "engine/Transform.h"
#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "units/nodes/Walk.h"

namespace Game::Enemy {
namespace {
constexpr float kFullTurn = 6.2831855f;  // radians
}

std::string GoToRandomPointInRadiusNode::ToString() const {
    return Node::ToString() + " Radius: " + NodeNumberText(_radius);
}

void GoToRandomPointInRadiusNode::Entered() {
    UnitView& view = View();
    const Engine::Vec3 p = view.GetTransform().Position();
    const float a = Utilities::MathUtil::RandomSystem(0, kFullTurn);
    // Angle 0 points along +z: from (1, 0, 2) with radius 3 the target is (1, 0, 5).
    Walk::Start(view, _meshAgent, {p.x + std::sin(a) * _radius, p.y, p.z + std::cos(a) * _radius});
}

void GoToRandomPointInRadiusNode::Dispose() {
    Walk::Stop(ViewRef(), _meshAgent);
}

void GoToRandomPointInRadiusNode::Process() {
    if (Walk::Arrived(_meshAgent)) NextNode();
}

}  // namespace Game::Enemy
