#pragma once
// A wait during which the unit turns toward the remembered sound (toward the world origin
// when nothing is remembered) at the unit turning speed.

#include "units/nodes/TimeNode.h"

namespace Game::Enemy {

class RotateToPlayerNode final : public NodeOf<RotateToPlayerNode, TimeNode> {
  public:
    RotateToPlayerNode() = default;
    explicit RotateToPlayerNode(float time) : NodeOf(time) {}

    // Turns also in the frame in which the time runs out.
    void Process() override;
};

}  // namespace Game::Enemy
