#pragma once
// Walks the unit to the remembered sound, or to a random point of the level when nothing is
// remembered, and forgets the sound (a sound is visited once). A hider flees: in every frame
// in which the seeker (the level's first unit) is within MinDistanceToEnemy and closer than
// in the frame before, it sets out for a new random point.

#include "core/injection/Inject.h"
#include "engine/Math.h"
#include "engine/NavMeshAgent.h"
#include "units/nodes/Node.h"

namespace Game {
class GameModel;
class LevelView;
}  // namespace Game
namespace Game::Config {
class GameConfig;
}

namespace Game::Enemy {

class PathToRandomPositionNode final : public NodeOf<PathToRandomPositionNode> {
  public:
    void Entered() override;
    void Dispose() override;
    void Process() override;

    void DeclareInjections(Injection::FieldList& f) override;

  private:
    // A point of the level bounds, at height 0.
    Engine::Vec3 RandomPoint() const;

    Injection::Inject<GameModel> _model;
    Injection::Inject<LevelView> _levelView;
    Injection::Inject<Config::GameConfig> _config;
    Engine::Ref<Engine::NavMeshAgent> _meshAgent;
    // Kept from one entry to the next: no flight starts in the first frame of the first one.
    float _previousDistanceToEnemy = 0;
};

}  // namespace Game::Enemy
