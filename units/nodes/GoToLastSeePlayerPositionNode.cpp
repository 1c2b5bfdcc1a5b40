/*
 * Starts a walk on entry, ends the node once Process finds the walk has arrived, and stops the
 * walk on Dispose.
 */
#include "units/nodes/GoToLastSeePlayerPositionNode.h"

#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "units/nodes/Walk.h"

namespace Game::Enemy {

void GoToLastSeePlayerPositionNode::Entered() {
    const Engine::Vec2 heard = _enemyController->LastHearVictim;
    // The remembered point is two-dimensional: its y becomes world z, at height 0.
    Walk::Start(View(), _meshAgent, {heard.x, 0, heard.y});
}

void GoToLastSeePlayerPositionNode::Dispose() {
    Walk::Stop(ViewRef(), _meshAgent);
}

void GoToLastSeePlayerPositionNode::Process() {
    if (Walk::Arrived(_meshAgent)) NextNode();
}

}  // namespace Game::Enemy
