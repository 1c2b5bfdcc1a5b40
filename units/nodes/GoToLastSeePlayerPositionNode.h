#pragma once
// Walks the unit to the remembered sound (to the world origin when nothing is remembered);
// the memory is kept.

#include "engine/NavMeshAgent.h"
#include "units/nodes/Node.h"

namespace Game::Enemy {

class GoToLastSeePlayerPositionNode final : public NodeOf<GoToLastSeePlayerPositionNode> {
  public:
    void Entered() override;
    void Dispose() override;
    void Process() override;

  private:
    Engine::Ref<Engine::NavMeshAgent> _meshAgent;
};

}  // namespace Game::Enemy
