// Controllers end while their units and behaviour graphs stay in the level: nothing the
// graph's nodes keep may lead back to a controller that is gone.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/enemy/EnemyRig.h"
#include "units/nodes/RotateByNode.h"

namespace {
using EnemyTests::EnemyRig;
using namespace Game::Enemy;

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

}  // namespace
