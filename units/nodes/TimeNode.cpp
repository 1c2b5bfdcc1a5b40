/*
 * Fixes an end time at entry and lets the graph go once game time is strictly past it.
 */
#include "units/nodes/TimeNode.h"

#include "engine/Time.h"

namespace Game::Enemy {

std::string TimeNode::ToString() const {
    return Node::ToString() + " Time: " + NodeNumberText(_time);
}

void TimeNode::Entered() {
    _endTime = Engine::Time::time() + _time;
}

void TimeNode::Process() {
    if (Engine::Time::time() > _endTime) {
        Completed();
        NextNode();
    }
}

}  // namespace Game::Enemy
