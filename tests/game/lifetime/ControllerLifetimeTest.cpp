// Controllers end while their units and behaviour graphs stay in the level: nothing the
// graph's nodes keep may lead back to a controller that is gone.

#include <gtest/gtest.h>

#include <memory>

#include "core/Delegate.h"
#include "core/injection/Inject.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/enemy/EnemyRig.h"
#include "units/nodes/RotateByNode.h"
#include "units/nodes/TimeNode.h"
#include "units/player/PlayerController.h"

namespace {
using EnemyTests::EnemyRig;
using namespace Game::Enemy;

// A node that keeps what its live state filled in, as the shipped nodes do.
class Keeper final : public Node {
  public:
    bool ControllerGone() const { return !_enemyController; }
    void Dispose() override {}
    void Process() override {}
    std::shared_ptr<Engine::StateBehaviour> Clone() const override {
        return Engine::CloneBehaviour(*this);
    }
    void DeclareInjections(Injection::FieldList& f) override { f(_enemyController); }

  private:
    Injection::Inject<EnemyController> _enemyController;
};

// The graph's nodes belong to the unit and outlive its controller: what they were filled
// with reads as gone, never as a pointer to freed memory.
TEST(ControllerLifetimeTest, ANodeReadsItsControllerAsGoneOnceTheControllerEnds) {
    EnemyRig rig;
    Game::UnitView& unit = rig.Unit("Hider");
    EnemyRig::SetGraph(unit, std::make_shared<Keeper>());
    rig.Manager().CreateEnemy(unit, true);
    Engine::Runtime::Run(2);
    auto node = EnemyRig::NodeOf<Keeper>(unit, "Only");
    ASSERT_NE(node, nullptr);
    ASSERT_FALSE(node->ControllerGone());
    rig.Manager().Dispose();
    EXPECT_TRUE(node->ControllerGone());
}

// A rescue and the end of the game in one frame: the rescued unit's graph is sent back to
// its entry state, and that entry comes on the next animator update with its controller
// already gone. The entry node was last filled by the controller of the unit's first life.
TEST(ControllerLifetimeTest, AGraphEnteredAfterItsControllersAreGoneReachesNoneOfThem) {
    EnemyRig rig;
    Game::UnitView& unit = rig.Unit("Hider");
    EnemyRig::SetGraph(unit, std::make_shared<RotateByNode>(1000.f));
    Game::GameManager& manager = rig.Manager();
    manager.CreateEnemy(unit, true);
    Engine::Runtime::Run(3);
    ASSERT_NE(EnemyRig::Current(rig.Enemy(unit)), nullptr);

    manager.Kill(&unit);
    manager.Rescue(unit);
    manager.Dispose();
    const float heading = unit.Rotation();
    Engine::Runtime::Run(5);
    EXPECT_FLOAT_EQ(unit.Rotation(), heading) << "the unit turned after the game ended";
    EXPECT_EQ(manager.EnemiesCount(), 0);
    for (const auto& e : Engine::LogConsole::Entries())
        EXPECT_EQ(e.level, Engine::LogLevel::Info) << e.text;
}

struct NodeCount {
    int count = 0;
    void Entered(const std::shared_ptr<Node>&) { ++count; }
};

int Problems() {
    int n = 0;
    for (const auto& e : Engine::LogConsole::Entries())
        n += e.level != Engine::LogLevel::Info;
    return n;
}

// A unit destroyed under a live controller (the scene keeps playing): its controller goes
// quiet, and the units whose steps come after it on the frame timer go on.
TEST(ControllerLifetimeTest, AUnitDestroyedUnderItsControllerStopsOnlyThatController) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "the player's unit" : "a computer unit");
        EnemyRig rig;
        Game::UnitView& doomed = rig.Unit("Hider");
        Game::UnitView& other = rig.Unit("Hider2");
        Game::GameManager& manager = rig.Manager();
        if (player)
            manager.CreatePlayer(doomed, true);
        else
            manager.CreateEnemy(doomed, true);
        EnemyRig::SetGraph(other, {{"Wait", std::make_shared<TimeNode>(0.1f), {"Wait"}, {}}});
        manager.CreateEnemy(other, true);
        NodeCount entries;
        other.NodeEntered.Add(Game::Core::Bind<&NodeCount::Entered>(&entries));
        Engine::Runtime::Run(3);

        Engine::GameObject::Destroy(&doomed.GetGameObject());
        Engine::Runtime::Run(1);
        Engine::LogConsole::Clear();
        const int before = entries.count;
        Engine::Runtime::Run(60);
        EXPECT_GT(entries.count, before + 3) << "the other unit's graph stopped";
        EXPECT_LE(Problems(), 1) << "the controller of the destroyed unit fails every frame";
        other.NodeEntered.Remove(Game::Core::Bind<&NodeCount::Entered>(&entries));
    }
}

}  // namespace
