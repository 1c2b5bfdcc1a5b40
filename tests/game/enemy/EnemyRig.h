#pragma once
// Computer-driven units over a scenario level: the player rig's root context, plus the
// progress record (with the room's bounds) and the level view that the random-patrol node
// reads, and small behaviour graphs built in the test from node prototypes.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimatorController.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"
#include "game/player/PlayerRig.h"
#include "units/enemy/EnemyController.h"
#include "units/nodes/Node.h"

namespace EnemyTests {

// One state of a test graph: its node (a prototype; the animator runs a clone) and the
// states it may go on to, in order. A transition with a `gate` waits for that bool.
struct GraphState {
    std::string name;
    std::shared_ptr<Game::Enemy::Node> node;
    std::vector<std::string> next;
    std::string gate;
};

class EnemyRig {
  public:
    explicit EnemyRig(std::string_view levelText = TestSupport::RoomLevelText());

    Game::UnitView& Unit(std::string_view name) const { return rig.Unit(name); }
    Game::GameManager& Manager() const { return *rig.manager; }
    Game::Config::GameConfig& Config() const;

    // The unit's behaviour graph becomes `states`, the first one its entry state. Every
    // gate named is a bool parameter, false at first.
    static void SetGraph(Game::UnitView& unit, std::initializer_list<GraphState> states);
    // A graph of one state holding `node`, with no way out.
    static void SetGraph(Game::UnitView& unit, std::shared_ptr<Game::Enemy::Node> node) {
        SetGraph(unit, {{"Only", std::move(node), {}, {}}});
    }

    // The registered controller of `unit`; fails the test when there is none.
    Game::Enemy::EnemyController& Enemy(const Game::UnitView& unit) const;
    // The node the unit's live state holds, or null.
    static Game::Enemy::Node* Current(const Game::Enemy::EnemyController& enemy);
    // The animator clone of the node in state `state` of the unit's graph.
    template <class T>
    static std::shared_ptr<T> NodeOf(const Game::UnitView& unit, std::string_view state) {
        return std::dynamic_pointer_cast<T>(StateNode(unit, state));
    }
    static std::shared_ptr<Game::Enemy::Node> StateNode(const Game::UnitView& unit,
                                                        std::string_view state);

    PlayerTests::PlayerRig rig;
    std::shared_ptr<Game::GameModel> model;
};

}  // namespace EnemyTests
