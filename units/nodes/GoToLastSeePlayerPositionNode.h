#pragma once
// Walks the unit to the remembered sound (to the world origin when nothing is remembered);
// the memory is kept.

#include "core/injection/Inject.h"
#include "engine/NavMeshAgent.h"
#include "units/nodes/Node.h"

namespace Game::Enemy {

class EnemyController;

class GoToLastSeePlayerPositionNode final : public Node {
  public:
    void Entered() override;
    void Dispose() override;
    void Process() override;

    std::shared_ptr<Engine::StateBehaviour> Clone() const override {
        return Engine::CloneBehaviour(*this);
    }
    void DeclareInjections(Injection::FieldList& f) override;

  private:
    Injection::Inject<EnemyController> _enemyController;
    Engine::Ref<Engine::NavMeshAgent> _meshAgent;
};

}  // namespace Game::Enemy
