#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EnemyRig.h"
#include "engine/Animator.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/config/GameParam.h"
#include "game/model/LevelView.h"
#include "units/nodes/GoToLastSeePlayerPositionNode.h"
#include "units/nodes/GoToRandomPointInRadiusNode.h"
#include "units/nodes/PathToNode.h"
#include "units/nodes/PathToRandomPositionNode.h"
#include "units/nodes/RotateByNode.h"
#include "units/nodes/RotateToPlayerNode.h"
#include "units/nodes/TimeNode.h"

namespace EnemyTests {
namespace {
using Engine::Vec2;
using Engine::Vec3;
using Game::AnimationType;
using Game::UnitView;
using namespace Game::Enemy;

Vec2 Ground(Vec3 v) {
    return {v.x, v.z};
}

bool InRoom(Vec3 v) {
    return std::fabs(v.x) <= 9.5f && std::fabs(v.z) <= 9.5f;
}

TEST(BehaviourNodeTest, TextForms) {
    struct {
        std::shared_ptr<Node> node;
        const char* text;
    } cases[] = {
        {std::make_shared<TimeNode>(2.f), "(TimeNode) Time: 2"},
        {std::make_shared<TimeNode>(0.1f), "(TimeNode) Time: 0.1"},
        {std::make_shared<RotateToPlayerNode>(1.5f), "(RotateToPlayerNode) Time: 1.5"},
        {std::make_shared<RotateByNode>(-90.f), "(RotateByNode) Angle: -90"},
        {std::make_shared<PathToNode>(Vec3{1, 0, -4.2f}),
         "(PathToNode) Position: (1.00, 0.00, -4.20)"},
        {std::make_shared<GoToRandomPointInRadiusNode>(3.f),
         "(GoToRandomPointInRadiusNode) Radius: 3"},
        {std::make_shared<GoToLastSeePlayerPositionNode>(), "(GoToLastSeePlayerPositionNode)"},
        {std::make_shared<PathToRandomPositionNode>(), "(PathToRandomPositionNode)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.node->ToString(), c.text);
}

// The patrol node of a unit standing still, while the level's first unit (the seeker) is
// moved to a distance from it before each frame: a hider sets out for a new random point in
// every frame in which the seeker is within MinDistanceToEnemy (5) and nearer than before.
TEST(BehaviourNodeTest, PatrolFleesFromAnApproachingSeekerOnlyAsAHider) {
    struct Frame {
        float distance;
        bool flees;
    };
    const Frame frames[] = {
        {3.0f, false},  // the first frame after the first entry has nothing to compare with
        {2.5f, true},  {2.5f, false},  // standing
        {3.0f, false},                 // backing off
        {2.0f, true},  {1.8f, true},   // every approaching frame
        {6.0f, false}, {5.5f, false},  // approaching, but not yet near
        {4.9f, true},  {5.2f, false}, {4.0f, true},
    };
    for (bool isVictim : {true, false}) {
        SCOPED_TRACE(isVictim ? "hider" : "seeker");
        EnemyRig rig;
        UnitView& runner = rig.Unit("Hider2");
        UnitView& first = rig.Unit("Seeker");
        ASSERT_EQ(rig.rig.context->Get<Game::LevelView>()->Units.front().Get(), &first);
        EnemyRig::SetGraph(runner, std::make_shared<PathToRandomPositionNode>());
        rig.Manager().CreateEnemy(runner, isVictim);
        Engine::NavMeshAgent& agent = *runner.MeshAgent;
        agent.SetSpeed(0);  // it plans but stays, so only the seeker's moves count

        const Vec2 at = runner.Position();
        Vec3 destination = agent.destination();
        int flights = 0;
        for (size_t i = 0; i < std::size(frames); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            first.SetPosition({at.x + frames[i].distance, at.y});
            Engine::Runtime::Step();
            if (i == 0) {
                destination = agent.destination();  // the entry's own draw
                continue;
            }
            const bool moved = agent.destination() != destination;
            EXPECT_EQ(moved, isVictim && frames[i].flees);
            if (moved) ++flights;
            destination = agent.destination();
            EXPECT_TRUE(InRoom(destination));
            EXPECT_EQ(destination.y, 0);
        }
        EXPECT_EQ(flights, isVictim ? 5 : 0);
        EXPECT_FALSE(EnemyRig::Current(rig.Enemy(runner))->IsCompleted());
    }
}

// A walking node sets out on entry, completes once the agent has arrived and stands still
// with Idle when the live state disposes it.
TEST(BehaviourNodeTest, WalkingNodesGoToTheirDestinationAndStopThere) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Node>()> node;
        Vec2 heard;
        std::function<bool(Vec3 start, Vec3 destination)> expected;
        Vec2 heardAfter;
    } cases[] = {
        {"PathToTheAuthoredPoint",
         [] {
             return std::make_shared<PathToNode>(Vec3{3, 0, -2});
         },
         {0, 0},
         [](Vec3, Vec3 d) {
             return Vec2::Distance(Ground(d), {3, -2}) < 0.05f;
         },
         {0, 0}},
        {"RandomPointAtTheRadius",
         [] { return std::make_shared<GoToRandomPointInRadiusNode>(3.f); },
         {0, 0},
         [](Vec3 s, Vec3 d) { return std::fabs(Vec2::Distance(Ground(s), Ground(d)) - 3) < 0.05f; },
         {0, 0}},
        {"ToTheSoundWhichIsKept",
         [] { return std::make_shared<GoToLastSeePlayerPositionNode>(); },
         {-4, 2},
         [](Vec3, Vec3 d) {
             return Vec2::Distance(Ground(d), {-4, 2}) < 0.05f;
         },
         {-4, 2}},
        {"NothingHeardGoesToTheOrigin",
         [] { return std::make_shared<GoToLastSeePlayerPositionNode>(); },
         {0, 0},
         [](Vec3, Vec3 d) {
             return Vec2::Distance(Ground(d), {0, 0}) < 0.05f;
         },
         {0, 0}},
        {"PatrolToTheSoundWhichIsForgotten",
         [] { return std::make_shared<PathToRandomPositionNode>(); },
         {-4, 2},
         [](Vec3, Vec3 d) {
             return Vec2::Distance(Ground(d), {-4, 2}) < 0.05f;
         },
         {0, 0}},
        {"PatrolWithNothingHeardGoesAnywhereInTheLevel",
         [] { return std::make_shared<PathToRandomPositionNode>(); },
         {0, 0},
         [](Vec3, Vec3 d) { return InRoom(d); },
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        unit.SetPosition({4, 4});
        rig.rig.scenario.Put("Seeker", -7, -7);  // off the origin, which one case walks to
        const Vec3 start = unit.GetTransform().Position();
        EnemyRig::SetGraph(unit, c.node());
        rig.Manager().CreateEnemy(unit, true);
        EnemyController& enemy = rig.Enemy(unit);
        enemy.LastHearVictim = c.heard;
        Engine::Runtime::Step();
        Node* node = EnemyRig::Current(enemy);
        ASSERT_NE(node, nullptr);
        Engine::NavMeshAgent& agent = *unit.MeshAgent;
        const Vec3 destination = agent.destination();
        EXPECT_TRUE(c.expected(start, destination))
            << destination.x << ", " << destination.y << ", " << destination.z;
        EXPECT_EQ(enemy.LastHearVictim, c.heardAfter);
        EXPECT_FALSE(agent.isStopped());
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk);

        int frames = 1;
        while (!node->IsCompleted() && frames < 600) {
            Engine::Runtime::Step();
            ++frames;
        }
        ASSERT_TRUE(node->IsCompleted()) << "never arrived";
        // The patrol may have fled from the seeker on the way: its last destination counts.
        EXPECT_LT(Vec2::Distance(unit.Position(), Ground(agent.destination())), 0.05f);
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk) << "until it is disposed";
        Engine::Runtime::Step();
        EXPECT_EQ(EnemyRig::Current(enemy), nullptr) << "the graph ends in this state";
        EXPECT_TRUE(agent.isStopped());
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Idle);
    }
}

// A walking node sent to where its unit stands has arrived: it completes in the late phase of
// the frame that entered it, its first processed frame.
TEST(BehaviourNodeTest, AWalkToWhereTheUnitStandsCompletesInItsFirstProcessedFrame) {
    const Vec2 spot{4, 4};
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Node>()> node;
    } cases[] = {
        {"PathTo",
         [&] {
             return std::make_shared<PathToNode>(Vec3{spot.x, 0, spot.y});
         }},
        {"ToTheSound", [] { return std::make_shared<GoToLastSeePlayerPositionNode>(); }},
        {"PatrolToTheSound", [] { return std::make_shared<PathToRandomPositionNode>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        unit.SetPosition(spot);
        rig.rig.scenario.Put("Seeker", -7, -7);
        EnemyRig::SetGraph(unit, c.node());
        rig.Manager().CreateEnemy(unit, true);
        EnemyController& enemy = rig.Enemy(unit);
        enemy.LastHearVictim = spot;
        Engine::Runtime::Step();
        Node* node = EnemyRig::Current(enemy);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->IsCompleted());
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk) << "until it is disposed";
        Engine::Runtime::Step();
        EXPECT_EQ(EnemyRig::Current(enemy), nullptr) << "the graph ends in this state";
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Idle);
        EXPECT_LT(Vec2::Distance(unit.Position(), spot), 0.05f);
    }
}

// A unit whose agent cannot be put on the mesh waits in its walking node (it does not
// complete, to be entered again frame after frame) and walks once it is back on the mesh.
TEST(BehaviourNodeTest, AWalkWhoseAgentIsOffTheMeshWaitsForIt) {
    EnemyRig rig;
    UnitView& unit = rig.Unit("Hider");
    rig.rig.scenario.Put("Seeker", -7, -7);
    unit.SetPosition({40, 40});  // far outside the room: the agent leaves the mesh
    Engine::Runtime::Step();
    ASSERT_FALSE(unit.MeshAgent->isOnNavMesh());
    EnemyRig::SetGraph(unit, std::make_shared<PathToNode>(Vec3{4, 0, 4}));
    rig.Manager().CreateEnemy(unit, true);
    EnemyController& enemy = rig.Enemy(unit);
    Engine::Runtime::Step();
    Node* node = EnemyRig::Current(enemy);
    ASSERT_NE(node, nullptr);
    Engine::Runtime::Run(30);
    // The graph's one state has no way out: a walk that ended would leave no node.
    EXPECT_EQ(EnemyRig::Current(enemy), node);
    EXPECT_FALSE(node->IsCompleted());
    EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk);

    unit.SetPosition({-2, -2});  // carried back into the room
    for (int f = 0; f < 300 && EnemyRig::Current(enemy); ++f)
        Engine::Runtime::Step();
    EXPECT_EQ(EnemyRig::Current(enemy), nullptr) << "the walk ended";
    EXPECT_LT(Vec2::Distance(unit.Position(), {4, 4}), 0.05f);
}

// A wait completes in the first late phase in which game time is past its entry time plus
// its time, so even a wait of 0 lasts until game time has moved on.
TEST(BehaviourNodeTest, WaitsCompleteOnceGameTimeIsPastTheirTime) {
    for (float time : {0.f, 0.25f}) {
        SCOPED_TRACE(time);
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        EnemyRig::SetGraph(unit, std::make_shared<TimeNode>(time));
        rig.Manager().CreateEnemy(unit, true);
        Engine::Runtime::Step();
        Node* node = EnemyRig::Current(rig.Enemy(unit));
        ASSERT_NE(node, nullptr);
        const float entered = Engine::Time::time();
        EXPECT_FALSE(node->IsCompleted());
        int frames = 1;
        while (!node->IsCompleted() && frames < 100) {
            Engine::Runtime::Step();
            ++frames;
            EXPECT_EQ(node->IsCompleted(), Engine::Time::time() > entered + time);
        }
        EXPECT_EQ(frames, time == 0 ? 2 : 17);
    }
}

// Turns toward the remembered sound (the world origin when there is none) by at most the
// turning speed in each frame, the frame in which its time runs out included.
TEST(BehaviourNodeTest, RotateToPlayerTurnsTowardTheSoundWhileItsTimeRuns) {
    struct Case {
        const char* name;
        Vec2 heard;
        float time;
        float facing;  // the heading from the unit at (2, -3) toward the sound
    } cases[] = {
        {"TowardTheSound", {7, -3}, 0.1f, 90},
        {"NothingHeardFacesTheOrigin", {0, 0}, 1, 360 - std::atan2(2.f, 3.f) * Engine::kRad2Deg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        UnitView& unit = rig.Unit("Hider");
        unit.SetPosition({2, -3});
        unit.SetRotation(0);
        EnemyRig::SetGraph(unit, std::make_shared<RotateToPlayerNode>(c.time));
        rig.Manager().CreateEnemy(unit, true);
        EnemyController& enemy = rig.Enemy(unit);
        enemy.LastHearVictim = c.heard;
        const float perFrame = 300.f / 60;

        float turned = 0;
        int frames = 0;
        Node* node = nullptr;
        do {
            const float before = unit.Rotation();
            const float left = Engine::Mathf::DeltaAngle(before, c.facing);
            Engine::Runtime::Step();
            ++frames;
            node = EnemyRig::Current(enemy);
            ASSERT_NE(node, nullptr);
            const float step = Engine::Mathf::DeltaAngle(before, unit.Rotation());
            if (std::fabs(left) > perFrame)
                EXPECT_NEAR(step, left > 0 ? perFrame : -perFrame, 1e-3f);
            else
                EXPECT_NEAR(step, left, 1e-3f);
            turned += step;
        } while (!node->IsCompleted() && frames < 100);
        ASSERT_TRUE(node->IsCompleted());
        if (c.time < 0.5f) {
            EXPECT_NEAR(turned, perFrame * frames, 1e-2f) << "turned in every frame, the last too";
            EXPECT_LT(turned, 90);
        } else {
            EXPECT_NEAR(Engine::Mathf::DeltaAngle(unit.Rotation(), c.facing), 0, 1e-3f);
        }
    }
}

// Heading after each frame of a turn on the spot; the frame in which the node completes
// ends exactly at the start heading plus the angle, in the angle's direction.
TEST(BehaviourNodeTest, RotateByEndsExactlyAtTheAngleInItsDirection) {
    struct Case {
        const char* name;
        float start, angle, speed;
        // Late phases until it completes, the completing one included; game time adds up in
        // floats, so a turn of whole frames may take one more.
        int frames;
    } cases[] = {
        {"Clockwise", 10, 90, 300, 19},    {"CounterClockwise", 10, -90, 300, 19},
        {"AcrossNorth", 330, 45, 300, 10}, {"BackAcrossNorth", 20, -45, 300, 10},
        {"AFullTurn", 0, 360, 600, 37},    {"NoAngle", 40, 0, 300, 1},
        {"NoTurningSpeed", 10, 90, 0, 1},  {"NoTurningSpeedBackwards", 10, -90, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        rig.Config().ParamsMap[Game::Config::GameParam::UnitRotateSpeed] = c.speed;
        UnitView& unit = rig.Unit("Hider");
        unit.SetRotation(c.start);
        EnemyRig::SetGraph(unit, std::make_shared<RotateByNode>(c.angle));
        rig.Manager().CreateEnemy(unit, true);
        EnemyController& enemy = rig.Enemy(unit);

        // Unwrapped heading: the way turned so far, in the angle's direction.
        float previous = c.start;
        float turned = 0;
        int frames = 0;
        Node* node = nullptr;
        while (frames < 100) {
            Engine::Runtime::Step();
            ++frames;
            node = EnemyRig::Current(enemy);
            ASSERT_NE(node, nullptr);
            const float now = unit.Rotation();
            turned += Engine::Mathf::DeltaAngle(previous, now);
            previous = now;
            if (node->IsCompleted()) break;
            EXPECT_EQ(unit.GetAnimationType(), AnimationType::Walk);
            if (frames > 1) {
                EXPECT_GT(turned * (c.angle < 0 ? -1 : 1), 0) << "turns the angle's way";
            }
            EXPECT_LT(std::fabs(turned), std::fabs(c.angle) + 1e-3f) << "no overshoot";
        }
        EXPECT_GE(frames, c.frames);
        EXPECT_LE(frames, c.frames == 1 ? 1 : c.frames + 1);
        EXPECT_NEAR(turned, c.angle, 1e-3f);
        EXPECT_NEAR(Engine::Mathf::DeltaAngle(unit.Rotation(), c.start + c.angle), 0, 1e-3f);
        Engine::Runtime::Step();
        EXPECT_EQ(EnemyRig::Current(enemy), nullptr);
        EXPECT_EQ(unit.GetAnimationType(), AnimationType::Idle);
    }
}

TEST(BehaviourNodeTest, RotateByEnteredAgainTurnsOnFromWhereItStopped) {
    EnemyRig rig;
    UnitView& unit = rig.Unit("Hider");
    unit.SetRotation(0);
    EnemyRig::SetGraph(unit, {{"Turn", std::make_shared<RotateByNode>(-120.f), {"Turn"}, {}}});
    rig.Manager().CreateEnemy(unit, true);
    EnemyController& enemy = rig.Enemy(unit);
    auto node = EnemyRig::NodeOf<RotateByNode>(unit, "Turn");
    ASSERT_TRUE(node);
    std::vector<float> stops;
    for (int i = 0; i < 120 && stops.size() < 3; ++i) {
        Engine::Runtime::Step();
        ASSERT_EQ(EnemyRig::Current(enemy), node.get()) << "the same node, entered anew";
        if (node->IsCompleted()) stops.push_back(unit.Rotation());
    }
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(stops[0], 240), 0, 1e-3f);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(stops[1], 120), 0, 1e-3f);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(stops[2], 0), 0, 1e-3f);
}

}  // namespace
}  // namespace EnemyTests
