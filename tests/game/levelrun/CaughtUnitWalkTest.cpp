// A caught unit stands still for the rest of the game: walkers must not be held up by it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/NavMeshAgent.h"
#include "engine/Runtime.h"
#include "game/enemy/EnemyRig.h"
#include "units/nodes/PathToNode.h"
#include "units/nodes/TimeNode.h"

namespace {
using EnemyTests::EnemyRig;
using Engine::Vec2;
using Engine::Vec3;
using namespace Game::Enemy;

// Runs until `unit`'s graph has left its first state (a walk), at most `frames` frames.
bool WalkEnds(EnemyRig& rig, Game::UnitView& unit, int frames) {
    EnemyController& enemy = rig.Enemy(unit);
    for (int i = 0; i < frames; ++i) {
        Engine::Runtime::Step();
        if (dynamic_cast<TimeNode*>(EnemyRig::Current(enemy))) return true;
    }
    return false;
}

TEST(CaughtUnitWalkTest, AWalkerReachesTheSpotWhereACaughtUnitStandsAndARescuedUnitWalksAgain) {
    EnemyRig rig;
    Game::UnitView& seeker = rig.Unit("Seeker");
    Game::UnitView& hider = rig.Unit("Hider");
    rig.rig.scenario.Put("Seeker", -6, 0);
    rig.rig.scenario.Put("Hider", 4, 0);
    // The seeker faces away, so it does not see the hider before the catch.
    seeker.SetRotation(270);
    EnemyRig::SetGraph(hider, std::make_shared<TimeNode>(1000.f));
    rig.Manager().CreateEnemy(hider, true);
    Engine::Runtime::Run(2);
    rig.Manager().Kill(&hider);

    EnemyRig::SetGraph(seeker, {{"Go", std::make_shared<PathToNode>(Vec3{4, 0, 0}), {"Stay"}, {}},
                                {"Stay", std::make_shared<TimeNode>(1000.f), {}, {}}});
    rig.Manager().CreateEnemy(seeker, false);
    ASSERT_TRUE(WalkEnds(rig, seeker, 5 * 60)) << "the seeker never reached the caught unit's spot";
    EXPECT_LT(Vec2::Distance(seeker.Position(), {4, 0}), 0.05f);

    seeker.SetPosition({-6, 6});
    EnemyRig::SetGraph(hider, {{"Go", std::make_shared<PathToNode>(Vec3{4, 0, -5}), {"Stay"}, {}},
                               {"Stay", std::make_shared<TimeNode>(1000.f), {}, {}}});
    rig.Manager().Rescue(hider);
    ASSERT_TRUE(WalkEnds(rig, hider, 5 * 60)) << "the rescued unit never walked its way";
    EXPECT_LT(Vec2::Distance(hider.Position(), {4, -5}), 0.05f);
}

}  // namespace
