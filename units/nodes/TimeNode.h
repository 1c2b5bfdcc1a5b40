#pragma once
// Waits: completes in the first late phase after its time has run out.

#include "units/nodes/Node.h"

namespace Game::Enemy {

class TimeNode : public NodeOf<TimeNode> {
  public:
    TimeNode() = default;
    explicit TimeNode(float time) : _time(time) {}

    float Time() const { return _time; }

    // "(TimeNode) Time: 2"
    std::string ToString() const override;
    void Entered() override;
    void Dispose() override {}
    void Process() override;

  protected:
    // Called once the time has run out, just before the node lets the graph go.
    virtual void Completed() {}

    float _time = 0;     // seconds, authored
    float _endTime = 0;  // game time
};

}  // namespace Game::Enemy
