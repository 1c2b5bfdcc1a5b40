#pragma once
// Walks the unit to a fixed, authored point.

#include "engine/Math.h"
#include "engine/NavMeshAgent.h"
#include "units/nodes/Node.h"

namespace Game::Enemy {

class PathToNode final : public NodeOf<PathToNode> {
  public:
    PathToNode() = default;
    explicit PathToNode(Engine::Vec3 position) : _position(position) {}

    Engine::Vec3 Position() const { return _position; }

    // "(PathToNode) Position: (1.00, 0.00, 4.00)"
    std::string ToString() const override;
    void Entered() override;
    void Dispose() override;
    void Process() override;

  private:
    Engine::Vec3 _position;  // authored
    Engine::Ref<Engine::NavMeshAgent> _meshAgent;
};

// A vector as the node text forms write it: "(1.00, 0.00, 4.00)".
std::string NodeVectorText(Engine::Vec3 value);

}  // namespace Game::Enemy
