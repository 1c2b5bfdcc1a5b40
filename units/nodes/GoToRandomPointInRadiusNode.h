#pragma once
// Walks the unit to a random point at a fixed distance from where it stands (the nearest
// walkable point to it, when that point is in a wall or off the floor).

#include "engine/NavMeshAgent.h"
#include "units/nodes/Node.h"

namespace Game::Enemy {

class GoToRandomPointInRadiusNode final : public NodeOf<GoToRandomPointInRadiusNode> {
  public:
    GoToRandomPointInRadiusNode() = default;
    explicit GoToRandomPointInRadiusNode(float radius) : _radius(radius) {}

    float Radius() const { return _radius; }

    // "(GoToRandomPointInRadiusNode) Radius: 3"
    std::string ToString() const override;
    void Entered() override;
    void Dispose() override;
    void Process() override;

  private:
    float _radius = 0;  // metres, authored
    Engine::Ref<Engine::NavMeshAgent> _meshAgent;
};

}  // namespace Game::Enemy
