#pragma once
// Turns the unit on the spot by a fixed angle at the unit turning speed. A positive angle
// turns toward increasing heading (clockwise seen from above), a negative one the other way;
// with no turning speed (or no angle) the turn is made at once, in the first late phase.

#include "units/nodes/Node.h"

namespace Game::Enemy {

class RotateByNode final : public NodeOf<RotateByNode> {
  public:
    RotateByNode() = default;
    explicit RotateByNode(float angle) : _angle(angle) {}

    float Angle() const { return _angle; }

    // "(RotateByNode) Angle: 90"
    std::string ToString() const override;
    void Entered() override;
    void Dispose() override;
    // Ends exactly at the start heading plus the angle, in the frame it completes.
    void Process() override;

  private:
    float _angle = 0;       // degrees, authored
    float _time = 0;        // seconds the turn takes
    float _startAngle = 0;  // degrees
    float _startTime = 0;   // game time
};

}  // namespace Game::Enemy
