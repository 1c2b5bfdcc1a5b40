#include <gtest/gtest.h>

#include <ostream>

#include "engine/GameObject.h"
#include "engine/NavMesh.h"
#include "engine/NavMeshAgent.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"
#include "nav/NavProbe.h"

using namespace Engine;
using namespace NavFixtures;

namespace {

float Ground(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class NavMeshAgentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Runtime::Reset();
        scene = &SceneManager::CreateScene("Level");
    }
    void TearDown() override { Runtime::Reset(); }

    NavMeshAgent* Unit(Vec3 at, float speed = 3) {
        GameObject* go = GameObject::Create("unit", scene);
        go->GetTransform().SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        agent->SetAcceleration(1000);
        return agent;
    }
    // Frames until the walk is over (the nodes' test), or -1.
    static int WalkUntilArrived(NavMeshAgent& a, int maxFrames) {
        for (int f = 1; f <= maxFrames; ++f) {
            Runtime::Step();
            if (a.remainingDistance() <= 0 && !a.pathPending()) return f;
        }
        return -1;
    }
    static Vec3 At(const NavMeshAgent& a) { return a.GetTransform().Position(); }
    int CrowdSize() { return Nav::CrowdAgentCount(*scene); }

    Scene* scene = nullptr;
};

}  // namespace

TEST_F(NavMeshAgentTest, WalksAroundTheWallWithShrinkingRemainingDistance) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    const Vec3 goal{3, 0, 8};
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->pathPending()) << "planned in the next crowd update";
    EXPECT_NEAR(a->destination().z, 8, 1e-3f);

    Runtime::Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    // Around the wall's end, not through it: longer than the straight 6 m.
    EXPECT_GT(a->remainingDistance(), 9.0f);

    float previous = a->remainingDistance();
    int frames = 1;
    while (a->remainingDistance() > 0 && frames < 600) {
        Runtime::Step();
        ++frames;
        const Vec3 p = At(*a);
        ASSERT_TRUE(NavMesh::IsOnWalkableArea(p, 0.05f)) << "frame " << frames;
        ASSERT_FALSE(p.x < kWallEndX && std::fabs(p.z - kWallZ) < 0.2f) << "through the wall";
        EXPECT_LE(a->remainingDistance(), previous + 1e-3f) << "frame " << frames;
        EXPECT_EQ(p.y, 0);
        previous = a->remainingDistance();
    }
    ASSERT_EQ(a->remainingDistance(), 0) << "arrival never came";
    EXPECT_LT(Ground(At(*a), goal), 0.02f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // About the path's length at 3 m/s, without a long creep at the end.
    EXPECT_LT(frames, int(11.5f / 3 * 60) + 20);

    const Vec3 rest = At(*a);
    Runtime::Run(10);
    EXPECT_EQ(At(*a), rest);
    EXPECT_EQ(a->velocity(), Vec3());
    EXPECT_EQ(a->remainingDistance(), 0);
}

TEST_F(NavMeshAgentTest, ADestinationWhereTheAgentStandsIsReachedInTheNextUpdate) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({3, 0, 2}));
    EXPECT_TRUE(a->pathPending()) << "nothing is reported before the crowd has planned";
    Runtime::Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0);
    EXPECT_LT(Ground(At(*a), {3, 0, 2}), 1e-3f);
}

TEST_F(NavMeshAgentTest, ABrakingAgentStopsAtTheGoalWithoutOvershooting) {
    NavMesh::Bake(*scene, Floor(20));
    NavMeshAgent* a = Unit({2, 0, 10}, 5);
    a->SetAcceleration(8);
    ASSERT_TRUE(a->SetDestination({14, 0, 10}));
    float furthest = 0;
    int frames = 0;
    while (a->remainingDistance() > 0 || a->pathPending()) {
        ASSERT_LT(++frames, 900);
        Runtime::Step();
        furthest = std::max(furthest, At(*a).x);
    }
    EXPECT_LT(furthest, 14.05f);
    EXPECT_NEAR(At(*a).x, 14, 0.02f);
}

TEST_F(NavMeshAgentTest, StoppedAgentHoldsItsPlaceAndPathThenWalksOn) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({3, 0, 8}));
    Runtime::Run(30);
    const float left = a->remainingDistance();
    ASSERT_GT(left, 1);

    a->SetIsStopped(true);
    Runtime::Step();  // brakes at its (large) acceleration
    const Vec3 held = At(*a);
    Runtime::Run(60);
    EXPECT_LT(Ground(At(*a), held), 1e-4f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 0);
    EXPECT_NEAR(a->velocity().Length(), 0, 1e-4f);

    a->SetIsStopped(false);
    EXPECT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_LT(Ground(At(*a), {3, 0, 8}), 0.02f);
}

struct TurnCase {
    const char* what;
    float angularSpeed;
    Vec3 goal;  // from (3, 0, 2), facing +z
    float headingAfterOneFrame;
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.what;
}

class NavTurnTest : public NavMeshAgentTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(NavTurnTest, TurnsTowardItsTravelAtItsAngularSpeed) {
    NavMesh::Bake(*scene, WallWithGap());
    const TurnCase& c = GetParam();
    NavMeshAgent* a = Unit({3, 0, 2});
    a->SetAngularSpeed(c.angularSpeed);
    ASSERT_TRUE(a->SetDestination(c.goal));
    Runtime::Step();
    float heading = a->GetTransform().EulerAngles().y;
    EXPECT_NEAR(Mathf::DeltaAngle(heading, c.headingAfterOneFrame), 0, 0.05f) << heading;
    EXPECT_GT(Ground(At(*a), {3, 0, 2}), 0.01f) << "travel does not wait for the turn";
}

INSTANTIATE_TEST_SUITE_P(
    Headings, NavTurnTest,
    ::testing::Values(TurnCase{"clockwise toward +x at 120", 120, {8, 0, 2}, 2},
                      TurnCase{"clockwise toward +x at 600", 600, {8, 0, 2}, 10},
                      TurnCase{"anticlockwise toward -x", 120, {0.5f, 0, 2}, -2},
                      TurnCase{"no turning speed", 0, {8, 0, 2}, 0},
                      TurnCase{"fast turn stops at the travel heading", 1e6f, {8, 0, 2}, 90}));

TEST_F(NavMeshAgentTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    // Two islands 2 m apart.
    NavMeshBakeInput in = Floor(4);
    NavMeshBakeInput other = Floor(4, 6, 0);
    for (int i : other.floorTriangles)
        in.floorTriangles.push_back(i + 4);
    in.floorVertices.insert(in.floorVertices.end(), other.floorVertices.begin(),
                            other.floorVertices.end());
    NavMesh::Bake(*scene, in);
    NavMeshAgent* a = Unit({1, 0, 2});
    ASSERT_TRUE(a->SetDestination({8, 0, 2}));
    ASSERT_GT(WalkUntilArrived(*a, 600), 0);
    const Vec3 p = At(*a);
    EXPECT_NEAR(p.x, 4 - 0.4f, 0.05f) << "the near island's edge";
    EXPECT_NEAR(p.z, 2, 0.05f);
    EXPECT_FALSE(a->hasPath());
}

TEST_F(NavMeshAgentTest, DestinationInsideAWallIsItsNearestSide) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({3, 0, kWallZ - 0.05f}));
    ASSERT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_NEAR(At(*a).x, 3, 0.02f);
    EXPECT_NEAR(At(*a).z, kWallZ - kWallHalfThickness - 0.5f, 0.1f);
    EXPECT_FALSE(a->SetDestination({30, 0, 30})) << "nothing near";
}

TEST_F(NavMeshAgentTest, WithoutAMeshTheAgentWaitsAndJoinsAfterTheBake) {
    NavMeshAgent* a = Unit({3, 0, 2});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({3, 0, 8}));
    Runtime::Run(3);
    EXPECT_EQ(At(*a), Vec3(3, 0, 2));

    NavMesh::Bake(*scene, WallWithGap());
    EXPECT_TRUE(a->SetDestination({8, 0, 2}));
    EXPECT_TRUE(a->isOnNavMesh());
    Runtime::Run(30);
    // A new bake brings a new crowd; the walk goes on in it.
    NavMesh::Bake(*scene, WallWithGap());
    EXPECT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_LT(Ground(At(*a), {8, 0, 2}), 0.02f);
}

TEST_F(NavMeshAgentTest, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheUnitStands) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    NavMeshAgent* b = Unit({6, 0, 2});
    EXPECT_EQ(CrowdSize(), 2);
    ASSERT_TRUE(a->SetDestination({3, 0, 8}));
    Runtime::Run(10);

    a->SetEnabled(false);
    EXPECT_EQ(CrowdSize(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->remainingDistance(), 0) << "the walk is dropped";
    const Vec3 left = At(*a);
    Runtime::Run(10);
    EXPECT_EQ(At(*a), left);

    a->GetTransform().SetPosition({2, 0, 8});
    a->SetEnabled(true);
    EXPECT_EQ(CrowdSize(), 2);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(At(*a), Vec3(2, 0, 8));
    EXPECT_FALSE(a->hasPath());

    // Deactivating the object counts as disabling.
    b->GetGameObject().SetActive(false);
    EXPECT_EQ(CrowdSize(), 1);
    b->GetGameObject().SetActive(true);
    EXPECT_EQ(CrowdSize(), 2);

    GameObject::Destroy(&b->GetGameObject());
    Runtime::Step();
    EXPECT_EQ(CrowdSize(), 1);
    GameObject::Destroy(a);  // the component alone
    Runtime::Step();
    EXPECT_EQ(CrowdSize(), 0);
}

TEST_F(NavMeshAgentTest, MovesFromOutsideSlideOrReplaceTheAgentAndKeepItsDestination) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({8.5f, 0, 8}));
    Runtime::Run(5);

    // A short push into the wall from outside: the agent slides over the floor and stops at
    // the wall, keeping its path.
    NavMeshAgent* b = Unit({2, 0, 4.2f});
    ASSERT_TRUE(b->SetDestination({2, 0, 1}));
    Runtime::Step();
    const Vec3 before = At(*b);
    b->GetTransform().SetPosition({before.x + 0.3f, 0, kWallZ});
    Runtime::Step();
    EXPECT_NEAR(At(*b).x, before.x + 0.3f, 0.1f);
    EXPECT_LT(At(*b).z, kWallZ - kWallHalfThickness - 0.3f + 1e-3f);
    EXPECT_TRUE(NavMesh::IsOnWalkableArea(At(*b), 0.01f));
    EXPECT_FALSE(b->pathPending());
    EXPECT_TRUE(b->hasPath());

    // A teleport into the wall lands on the wall's nearest side and walks on from there.
    a->GetTransform().SetPosition({5, 0, kWallZ + 0.05f});
    Runtime::Step();
    EXPECT_GT(At(*a).z, kWallZ + 0.3f);
    EXPECT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_LT(Ground(At(*a), {8.5f, 0, 8}), 0.02f);

    EXPECT_TRUE(a->Warp({1, 0, 1}));
    EXPECT_NEAR(At(*a).x, 1, 1e-3f);
    EXPECT_FALSE(a->Warp({40, 0, 40}));
    EXPECT_NEAR(At(*a).x, 1, 1e-3f);
}

TEST_F(NavMeshAgentTest, UnloadingTheSceneTakesItsCrowdAndAgents) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({3, 0, 8}));
    Runtime::Run(5);
    Ref<NavMeshAgent> ref(a);
    SceneManager::UnloadSceneAsync(*scene);
    Runtime::Run(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Nav::MeshCount(), 0u);
}

TEST_F(NavMeshAgentTest, ClonesCarryTheSettings) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2}, 4.5f);
    a->SetAngularSpeed(300);
    a->SetStoppingDistance(0.5f);
    a->SetIsStopped(true);
    GameObject* copy = GameObject::Instantiate(a->GetGameObject());
    auto* b = copy->GetComponent<NavMeshAgent>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->speed(), 4.5f);
    EXPECT_EQ(b->angularSpeed(), 300);
    EXPECT_EQ(b->stoppingDistance(), 0.5f);
    EXPECT_TRUE(b->isStopped());
    EXPECT_TRUE(b->isOnNavMesh());
    EXPECT_EQ(CrowdSize(), 2);
}
