/*
 * Gives a node with a fixed destination its text form and its walk: entry sets out, processing
 * checks for arrival and dispose stops the unit.
 */
#include "units/nodes/PathToNode.h"

#include <cstdio>

#include "units/UnitView.h"
#include "units/enemy/EnemyController.h"
#include "units/nodes/Walk.h"

namespace Game::Enemy {

std::string NodeVectorText(Engine::Vec3 value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", double(value.x), double(value.y),
                  double(value.z));
    return buffer;
}

std::string PathToNode::ToString() const {
    return Node::ToString() + " Position: " + NodeVectorText(_position);
}

void PathToNode::Entered() {
    Walk::Start(View(), _meshAgent, _position);
}

void PathToNode::Dispose() {
    Walk::Stop(ViewRef(), _meshAgent);
}

void PathToNode::Process() {
    // A missing agent also counts as arrived, so the graph is not held forever.
    if (Walk::Arrived(_meshAgent)) NextNode();
}

}  // namespace Game::Enemy
