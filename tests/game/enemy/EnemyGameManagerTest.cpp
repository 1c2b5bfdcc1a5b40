/*
 * Puts units through kill, rescue and dispose on a game manager and checks its enemy list, the
 * events it raises and the state left on each unit. Each test builds its own EnemyRig, hooks an
 * EventLog to the manager and registers units as enemies or as the player. The log has to be
 * hooked before the events it should see, and Runtime::Run between steps lets the units' graphs
 * advance. A unit must be registered before the test looks up its controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyRig.h"
#include "core/Delegate.h"
#include "core/utils/LayerUtils.h"
#include "engine/Animator.h"
#include "engine/Runtime.h"
#include "units/nodes/PathToNode.h"
#include "units/nodes/TimeNode.h"
#include "units/player/PlayerController.h"

namespace EnemyTests {
namespace {
using Engine::Vec2;
using Engine::Vec3;
using Game::AnimationType;
using Game::UnitView;
using namespace Game::Enemy;

// What the unit looked like to each handler of an event.
struct EventLog {
    // Entries stay in the order the events fired. Each is text made during the event, so later
    // changes to the unit don't alter it.
    std::vector<std::string> calls;
    void Killed(UnitView* u) { calls.push_back("killed " + Describe(*u)); }
    void Rescued(UnitView* u) { calls.push_back("rescued " + Describe(*u)); }
    // Reads the died flag while the handler runs. That is how the tests see whether an event comes
    // before or after the unit changes state.
    static std::string Describe(const UnitView& u) {
        return u.GetGameObject().Name() + (u.IsDied() ? " dead" : " alive");
    }
};

// Binds the log by pointer, so it must still exist whenever the manager raises either event.
void Listen(Game::GameManager& manager, EventLog& log) {
    manager.UNIT_KILLED.Add(Game::Core::Bind<&EventLog::Killed>(&log));
    manager.UNIT_RESCUED.Add(Game::Core::Bind<&EventLog::Rescued>(&log));
}

// Keeps the manager's own order, so comparing the result checks position as well as membership.
std::vector<const UnitView*> Registered(const Game::GameManager& manager) {
    std::vector<const UnitView*> out;
    for (const auto& enemy : manager.Enemies())
        out.push_back(enemy->View());
    return out;
}

TEST(EnemyGameManagerTest, ACaughtUnitLeavesTheEnemiesAndARescuedOneComesBackLast) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden, as in seek mode" : "visible");
        EnemyRig rig;
        Game::GameManager& manager = rig.Manager();
        UnitView& first = rig.Unit("Hider");
        UnitView& second = rig.Unit("Hider2");
        EventLog log;
        Listen(manager, log);
        manager.CreateEnemy(first, true);
        manager.CreateEnemy(second, true);
        if (hidden) first.SetIsVissible(false);
        Engine::Runtime::Run(5);
        EXPECT_EQ(manager.EnemiesCount(), 2);
        // What the first life heard and wore is not carried into the next.
        rig.Enemy(first).LastHearVictim = {3, 4};
        first.SetOutline(rig.rig.view->OutlineMaterials);
        // Without extra materials here, the later check for a single material would pass even if
        // the rescue removed nothing.
        ASSERT_GT(first._meshRenderer->Materials().size(), 1u);

        manager.Kill(&first);
        EXPECT_EQ(Registered(manager), (std::vector<const UnitView*>{&second}));
        EXPECT_EQ(manager.EnemiesCount(), 1);
        EXPECT_TRUE(first.IsDied());
        EXPECT_FALSE(first._enemyBehaviour->Enabled()) << "no node drives a caught unit";
        EXPECT_EQ(first.GetGameObject().Layer(), Utils::LayerUtils::DefaultLayer());

        manager.Rescue(first);
        // Both events fire before the flag flips: the killed unit still reads alive, and the
        // rescued one still reads dead.
        EXPECT_EQ(log.calls, (std::vector<std::string>{"killed Enemy_Victim alive",
                                                       "rescued Enemy_Victim dead"}));
        // The first unit was created first but now stands last, so a rescue appends and doesn't
        // restore the old place.
        EXPECT_EQ(Registered(manager), (std::vector<const UnitView*>{&second, &first}));
        EXPECT_EQ(manager.EnemiesCount(), 2);
        EXPECT_FALSE(first.IsDied());
        EXPECT_EQ(first.GetAnimationType(), AnimationType::Idle);
        EXPECT_TRUE(first.IsVictim());
        EXPECT_EQ(first.GetGameObject().Layer(), Utils::LayerUtils::VictimLayer());
        EXPECT_EQ(first.IsVissible(), !hidden);
        EXPECT_EQ(first._meshRenderer->Enabled(), !hidden);
        // Looked up again after the rescue, so the checks read the controller that is registered
        // now.
        EnemyController& again = rig.Enemy(first);
        EXPECT_EQ(again.LastHearVictim, Vec2(0, 0));
        EXPECT_EQ(first._meshRenderer->Materials().size(), 1u) << "no outline";

        // Its graph runs again from the entry state.
        EXPECT_TRUE(first._enemyBehaviour->Enabled());
        Engine::Runtime::Run(1);
        EXPECT_NE(EnemyRig::Current(again), nullptr);
    }
}

TEST(EnemyGameManagerTest, RescueOfThePlayersUnitDoesNothing) {
    EnemyRig rig;
    Game::GameManager& manager = rig.Manager();
    UnitView& unit = rig.Unit("Hider");
    EventLog log;
    manager.CreatePlayer(unit, true);
    manager.Kill(&unit);
    // Hooked up after the kill, so an empty log speaks for the rescue alone.
    Listen(manager, log);
    manager.Rescue(unit);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(manager.EnemiesCount(), 0);
    EXPECT_TRUE(unit.IsDied());
    EXPECT_EQ(unit.GetGameObject().Name(), "Player");
}

TEST(EnemyGameManagerTest, MyRescueRevivesThePlayersHiderWithAnIdleGraph) {
    EnemyRig rig;
    Game::GameManager& manager = rig.Manager();
    UnitView& unit = rig.Unit("Hider");
    // A walking node makes the later position check meaningful: if this graph ran, the unit would
    // leave its place.
    EnemyRig::SetGraph(unit, std::make_shared<PathToNode>(Vec3{-8, 0, -8}));
    EventLog log;
    Listen(manager, log);
    manager.CreatePlayer(unit, true);
    ASSERT_EQ(unit._meshRenderer->Materials().size(), 2u) << "the player's outline";
    manager.Kill(&unit);
    // Hidden on purpose. Rescue keeps a unit hidden, while MyRescue is expected to show it again.
    unit.SetIsVissible(false);
    Game::Player::PlayerController* player = manager.Player();

    manager.MyRescue(unit);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"killed Player alive", "rescued Player dead"}));
    EXPECT_EQ(Registered(manager), (std::vector<const UnitView*>{&unit}));
    EXPECT_EQ(manager.Player(), player);
    EXPECT_EQ(unit._meshRenderer->Materials().size(), 1u) << "the outline is gone";
    EXPECT_FALSE(unit._enemyBehaviour->Enabled());
    EXPECT_TRUE(unit.IsVissible());
    EXPECT_TRUE(unit._meshRenderer->Enabled());
    EXPECT_EQ(unit.GetGameObject().Name(), "Enemy_Victim");
    EXPECT_FALSE(unit.IsDied());

    // No node walks the unit: its graph is off.
    const Vec2 at = unit.Position();
    Engine::Runtime::Run(20);
    EXPECT_EQ(EnemyRig::Current(rig.Enemy(unit)), nullptr);
    EXPECT_EQ(unit.Position(), at);

    // The player comes first: caught again, only the player's controller stops.
    manager.Kill(&unit);
    EXPECT_TRUE(unit.IsDied());
    // The unit has both a player and an enemy controller by now, and this kill leaves its enemy
    // entry in the list.
    EXPECT_EQ(Registered(manager), (std::vector<const UnitView*>{&unit}));
    EXPECT_EQ(log.calls.size(), 3u);
}

TEST(EnemyGameManagerTest, DisposeWithoutAPlayerEndsEveryEnemy) {
    EnemyRig rig;
    Game::GameManager& manager = rig.Manager();
    UnitView& seeker = rig.Unit("Seeker");
    UnitView& hider = rig.Unit("Hider");
    EnemyRig::SetGraph(seeker, std::make_shared<TimeNode>(100.f));
    EnemyRig::SetGraph(hider, std::make_shared<PathToNode>(Vec3{-8, 0, -8}));
    EventLog log;
    Listen(manager, log);
    manager.CreateEnemy(hider, true);
    manager.CreateEnemy(seeker, false);
    Engine::Runtime::Run(10);
    // The hider must be walking before the dispose, or the idle and stopped checks below would
    // prove nothing.
    ASSERT_EQ(hider.GetAnimationType(), AnimationType::Walk);

    manager.Dispose();
    EXPECT_EQ(manager.EnemiesCount(), 0);
    EXPECT_EQ(manager.Player(), nullptr);
    EXPECT_TRUE(hider.MeshAgent->isStopped());
    EXPECT_EQ(hider.GetAnimationType(), AnimationType::Idle);

    // The former seeker no longer catches, even a hider straight ahead of it.
    hider.SetPosition({0, 1.5f});
    Engine::Runtime::Run(20);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(hider.IsDied());
    // A second dispose finds nothing left to end and must leave the count at 0.
    manager.Dispose();
    EXPECT_EQ(manager.EnemiesCount(), 0);
}

}  // namespace
}  // namespace EnemyTests
