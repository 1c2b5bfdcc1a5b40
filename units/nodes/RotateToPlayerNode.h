#pragma once
// A wait during which the unit turns toward the remembered sound (toward the world origin
// when nothing is remembered) at the unit turning speed.

#include "core/injection/Inject.h"
#include "units/nodes/TimeNode.h"

namespace Game::Enemy {

class EnemyController;

class RotateToPlayerNode final : public TimeNode {
  public:
    RotateToPlayerNode() = default;
    explicit RotateToPlayerNode(float time) : TimeNode(time) {}

    // Turns also in the frame in which the time runs out.
    void Process() override;

    std::shared_ptr<Engine::StateBehaviour> Clone() const override {
        return Engine::CloneBehaviour(*this);
    }
    void DeclareInjections(Injection::FieldList& f) override;

  private:
    Injection::Inject<EnemyController> _enemyController;
};

}  // namespace Game::Enemy
