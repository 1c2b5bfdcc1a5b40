#pragma once
// The registry of the current game's controllers and the hub of the four unit events.
// Listeners add a handler when they start listening and remove it when they stop; an event
// calls its handlers in the order they were added, and one without handlers does nothing.

#include <memory>
#include <vector>

#include "core/Action.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "engine/Math.h"

namespace Game {
class UnitView;
}
namespace Game::Player {
class PlayerController;
}
namespace Game::Enemy {
class EnemyController;
}

namespace Game {

class GameManager final : public Injection::Injectable {
  public:
    GameManager();
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    Core::Action<UnitView*> UNIT_KILLED;
    Core::Action<UnitView*> UNIT_RESCUED;
    Core::Action<UnitView*, int> COINS_COLLECTED;
    Core::Action<Engine::Vec3> UNIT_SOUND;

    // A new player controller for `unit`, made live; an earlier one is dropped undisposed.
    void CreatePlayer(UnitView& unit, bool isVictim);
    // A computer-driven controller for `unit`, made live and appended to the enemies: the
    // one it had when it was caught in this game, as a new one would be, or a new one.
    void CreateEnemy(UnitView& unit, bool isVictim);
    // Raises UNIT_KILLED while the unit is still alive, then stops its controller and lets
    // the unit die. The player's controller stays registered; a caught computer-driven unit
    // leaves the enemies; its controller is kept for a rescue.
    void Kill(UnitView* unitView);
    // A caught unit lives again as a computer-driven hider, as visible as it was. Nothing
    // happens for the player's own unit.
    void Rescue(UnitView& unit);
    // The player's own caught hider lives again for a continued game: a registered enemy
    // controller whose behaviour graph is off, visible.
    void MyRescue(UnitView& unit);
    void CollectCoin(UnitView* unit, int value);
    void FireSound(Engine::Vec3 position);

    // Null outside a game; valid until the next CreatePlayer or Dispose.
    Game::Player::PlayerController* Player() const { return _player.get(); }
    int EnemiesCount() const { return int(_enemies.size()); }
    // The live computer-driven controllers, in creation order.
    const std::vector<std::shared_ptr<Game::Enemy::EnemyController>>& Enemies() const {
        return _enemies;
    }

    // Ends the game's controllers and leaves the registry empty; listeners are untouched.
    void Dispose();

    void DeclareInjections(Injection::FieldList& f) override;

  private:
    Injection::Inject<Injection::Injector> _injector;
    Injection::Inject<Injection::Context> _context;
    std::unique_ptr<Game::Player::PlayerController> _player;
    // In creation order.
    std::vector<std::shared_ptr<Game::Enemy::EnemyController>> _enemies;
    // The controllers of caught computer-driven units, stopped, until a rescue or Dispose.
    std::vector<std::shared_ptr<Game::Enemy::EnemyController>> _caught;
};

}  // namespace Game
