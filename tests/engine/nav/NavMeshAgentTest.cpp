/*
 * Drives NavMeshAgent components over small baked floors, frame by frame, and checks where they go
 * and what they report. A test bakes a mesh into the fixture's scene, places agents with Unit,
 * sets a destination and advances the runtime; the answers then come from the agent's transform,
 * its path state and the crowd's agent count. A destination is only noted when it is set: planning
 * and movement happen in later frames, so path checks follow at least one step. Each test body
 * runs once without avoidance and once with it, and the same expectations have to hold for both.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include <vector>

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

namespace Engine {
// Has to live in namespace Engine, because gtest finds printers by argument-dependent lookup on
// the enum's own namespace. Values other than None share one text.
void PrintTo(NavMeshAgent::ObstacleAvoidance a, std::ostream* os) {
    *os << (a == NavMeshAgent::ObstacleAvoidance::None ? "no avoidance" : "avoidance");
}
}  // namespace Engine

namespace {

// Distance on the floor plane; height is left out, so a small vertical offset from the mesh does
// not count as a miss.
float Ground(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

using Avoidance = NavMeshAgent::ObstacleAvoidance;

// An agent keeps the same contract whether the crowd steers it (avoidance) or it follows its
// own path (none): every agent test runs both ways.
class AgentFixture : public ::testing::Test {
  protected:
    // The reset comes before the scene is created, so the test starts with "Level" in a runtime
    // that holds nothing from the test before.
    void SetUp() override {
        Runtime::Reset();
        scene = &SceneManager::CreateScene("Level");
    }
    void TearDown() override { Runtime::Reset(); }

    // The object stays inactive while it is placed and configured, so the agent first becomes
    // enabled at its real position and with its final settings. The acceleration of 1000 gives
    // about 16.7 m/s per 1/60 s frame, so a 3 m/s unit is at full speed after one frame; a test
    // about braking has to lower it afterwards.
    NavMeshAgent* Unit(Vec3 at, float speed = 3) {
        GameObject* go = GameObject::Create("unit", scene);
        go->SetActive(false);
        go->GetTransform().SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        agent->SetAcceleration(1000);
        agent->SetObstacleAvoidance(avoidance);
        go->SetActive(true);
        return agent;
    }
    // Frames until the walk is over (the nodes' test), or -1.
    static int WalkUntilArrived(NavMeshAgent& a, int maxFrames) {
        // Counting starts at 1, so an arrival is a positive number and callers can test for "> 0",
        // which also rejects the -1 of a walk that ran out of frames.
        for (int f = 1; f <= maxFrames; ++f) {
            Runtime::Step();
            // The distance alone does not prove arrival: a walk that is still waiting for its plan
            // must not count as finished.
            if (a.remainingDistance() <= 0 && !a.pathPending()) return f;
        }
        return -1;
    }
    static Vec3 At(const NavMeshAgent& a) { return a.GetTransform().Position(); }
    int CrowdSize() { return Nav::CrowdAgentCount(*scene); }

    Scene* scene = nullptr;
    // Unit copies this into the agent it creates, so a test that wants another mode must set it
    // before its first call to Unit.
    Avoidance avoidance = Avoidance::Medium;
};

class NavMeshAgentTest : public AgentFixture, public ::testing::WithParamInterface<Avoidance> {
  protected:
    // The mode is taken from the parameter here, before the test body runs, so units made in the
    // body already get it.
    void SetUp() override {
        AgentFixture::SetUp();
        avoidance = GetParam();
    }
};

// gtest accepts only letters, digits and underscores in these suffixes, so the printed text "no
// avoidance" with its space could not serve as the name.
std::string AvoidanceName(const ::testing::TestParamInfo<Avoidance>& info) {
    return info.param == Avoidance::None ? "OwnPath" : "Crowd";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Steering, NavMeshAgentTest,
                         ::testing::Values(Avoidance::None, Avoidance::Medium), AvoidanceName);

// The way leads past the wall's end at x = 7 and back to x = 3, roughly 11 m, against 6 m straight
// through the wall. The loop checks position and distance in each frame, so a brief cut through a
// corner or a jump in the distance is caught, not just a wrong end point.
TEST_P(NavMeshAgentTest, WalksAroundTheWallWithShrinkingRemainingDistance) {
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
    // The cap of 600 frames, ten seconds, turns a walk that never ends into the failed assertion
    // below instead of a hang.
    while (a->remainingDistance() > 0 && frames < 600) {
        Runtime::Step();
        ++frames;
        const Vec3 p = At(*a);
        ASSERT_TRUE(NavMesh::IsOnWalkableArea(p, 0.05f)) << "frame " << frames;
        // The forbidden band reaches 0.2 m to each side of the wall's centre line, wider than its
        // 0.1 m half thickness, so an agent that merely grazes the wall fails as well.
        ASSERT_FALSE(p.x < kWallEndX && std::fabs(p.z - kWallZ) < 0.2f) << "through the wall";
        // The millimetre of slack absorbs rounding; apart from that the distance may not grow from
        // one frame to the next.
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

    // Arrival has to be final: ten further frames may not shift the agent at all, hence the exact
    // comparisons.
    const Vec3 rest = At(*a);
    Runtime::Run(10);
    EXPECT_EQ(At(*a), rest);
    EXPECT_EQ(a->velocity(), Vec3());
    EXPECT_EQ(a->remainingDistance(), 0);
}

// Even a walk of zero length goes through the pending state, so a caller polling for arrival sees
// the same sequence as for a long walk.
TEST_P(NavMeshAgentTest, ADestinationWhereTheAgentStandsIsReachedInTheNextUpdate) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({3, 0, 2}));
    EXPECT_TRUE(a->pathPending()) << "nothing is reported before the crowd has planned";
    Runtime::Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0);
    EXPECT_LT(Ground(At(*a), {3, 0, 2}), 1e-3f);
}

// At 5 m/s and a braking rate of 8 the agent needs 25 / 16, about 1.6 m, to stop, so it has to
// slow down well before x = 14. The largest x of the whole walk is kept, because an agent that
// overshot and came back would pass a check of its final place alone.
TEST_P(NavMeshAgentTest, ABrakingAgentStopsAtTheGoalWithoutOvershooting) {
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

// Thirty frames at 3 m/s cover about 1.5 m, so the stop comes in the middle of the walk. Stopping
// is not arriving: the path and a positive remaining distance survive it, and clearing the flag
// resumes the walk without a new SetDestination.
TEST_P(NavMeshAgentTest, StoppedAgentHoldsItsPlaceAndPathThenWalksOn) {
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
    // Signed degrees from +z, positive toward +x: the angular speed times 1/60 s, but no further
    // than the travel heading. So 120 gives 2, 600 gives 10, and 1e6 stops at 90.
    float headingAfterOneFrame;
};
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.what;
}

class NavTurnTest : public AgentFixture,
                    public ::testing::WithParamInterface<std::tuple<TurnCase, Avoidance>> {};

TEST_P(NavTurnTest, TurnsTowardItsTravelAtItsAngularSpeed) {
    NavMesh::Bake(*scene, WallWithGap());
    const TurnCase& c = std::get<0>(GetParam());
    // This fixture's parameter is a tuple and SetUp does not read it, so the mode has to be set
    // here, before Unit uses it.
    avoidance = std::get<1>(GetParam());
    NavMeshAgent* a = Unit({3, 0, 2});
    a->SetAngularSpeed(c.angularSpeed);
    ASSERT_TRUE(a->SetDestination(c.goal));
    Runtime::Step();
    float heading = a->GetTransform().EulerAngles().y;
    // Compared as an angle difference, since a heading of -2 may be read back as 358.
    EXPECT_NEAR(Mathf::DeltaAngle(heading, c.headingAfterOneFrame), 0, 0.05f) << heading;
    // One frame at 3 m/s is 0.05 m, so the unit must already have moved while it still faces
    // almost its old way.
    EXPECT_GT(Ground(At(*a), {3, 0, 2}), 0.01f) << "travel does not wait for the turn";
}

// Five turns combined with two modes make ten tests.
INSTANTIATE_TEST_SUITE_P(
    Headings, NavTurnTest,
    ::testing::Combine(
        ::testing::Values(TurnCase{"clockwise toward +x at 120", 120, {8, 0, 2}, 2},
                          TurnCase{"clockwise toward +x at 600", 600, {8, 0, 2}, 10},
                          TurnCase{"anticlockwise toward -x", 120, {0.5f, 0, 2}, -2},
                          TurnCase{"no turning speed", 0, {8, 0, 2}, 0},
                          TurnCase{"fast turn stops at the travel heading", 1e6f, {8, 0, 2}, 90}),
        ::testing::Values(Avoidance::None, Avoidance::Medium)));

TEST_P(NavMeshAgentTest, UnreachableDestinationLeadsToTheNearestReachablePoint) {
    // Two islands 2 m apart.
    NavMeshBakeInput in = Floor(4);
    NavMeshBakeInput other = Floor(4, 6, 0);
    // The second floor's four vertices are appended after the first floor's four, so its indices
    // move up by 4 to keep pointing at their own corners.
    for (int i : other.floorTriangles)
        in.floorTriangles.push_back(i + 4);
    in.floorVertices.insert(in.floorVertices.end(), other.floorVertices.begin(),
                            other.floorVertices.end());
    NavMesh::Bake(*scene, in);
    NavMeshAgent* a = Unit({1, 0, 2});
    // Accepted although no path leads there: the point itself lies on the mesh, and the walk ends
    // at the closest place the agent can get to.
    ASSERT_TRUE(a->SetDestination({8, 0, 2}));
    ASSERT_GT(WalkUntilArrived(*a, 600), 0);
    const Vec3 p = At(*a);
    EXPECT_NEAR(p.x, 4 - 0.4f, 0.05f) << "the near island's edge";
    EXPECT_NEAR(p.z, 2, 0.05f);
    EXPECT_FALSE(a->hasPath());
}

TEST_P(NavMeshAgentTest, DestinationInsideAWallIsItsNearestSide) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    // The point at z = 4.95 lies inside the wall but nearer its south face at 4.9, so the walk
    // should end on the agent's own side, at z between 4.3 and 4.5, and not go round to the north.
    ASSERT_TRUE(a->SetDestination({3, 0, kWallZ - 0.05f}));
    ASSERT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_NEAR(At(*a).x, 3, 0.02f);
    EXPECT_NEAR(At(*a).z, kWallZ - kWallHalfThickness - 0.5f, 0.1f);
    EXPECT_FALSE(a->SetDestination({30, 0, 30})) << "nothing near";
}

TEST_P(NavMeshAgentTest, WithoutAMeshTheAgentWaitsAndJoinsAfterTheBake) {
    NavMeshAgent* a = Unit({3, 0, 2});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({3, 0, 8}));
    Runtime::Run(3);
    EXPECT_EQ(At(*a), Vec3(3, 0, 2));

    NavMesh::Bake(*scene, WallWithGap());
    // No frame runs between the bake and this call, so the agent must be able to use the new mesh
    // without waiting for an update.
    EXPECT_TRUE(a->SetDestination({8, 0, 2}));
    EXPECT_TRUE(a->isOnNavMesh());
    // Half a second covers about 1.5 m of the 5 m, so the second bake below meets an agent in
    // mid-walk.
    Runtime::Run(30);
    // A new bake brings a new crowd; the walk goes on in it.
    NavMesh::Bake(*scene, WallWithGap());
    EXPECT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_LT(Ground(At(*a), {8, 0, 2}), 0.02f);
}

TEST_P(NavMeshAgentTest, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheUnitStands) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    NavMeshAgent* b = Unit({6, 0, 2});
    EXPECT_EQ(CrowdSize(), 2);
    ASSERT_TRUE(a->SetDestination({3, 0, 8}));
    Runtime::Run(10);

    // Leaving the crowd takes effect at once; the count is checked without a step in between.
    a->SetEnabled(false);
    EXPECT_EQ(CrowdSize(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_EQ(a->remainingDistance(), 0) << "the walk is dropped";
    const Vec3 left = At(*a);
    Runtime::Run(10);
    EXPECT_EQ(At(*a), left);

    // Moved while disabled, so on enabling the agent has to join at its transform's new place
    // rather than where the crowd last had it.
    a->GetTransform().SetPosition({2, 0, 8});
    a->SetEnabled(true);
    EXPECT_EQ(CrowdSize(), 2);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_EQ(At(*a), Vec3(2, 0, 8));
    // The destination set before disabling is not taken up again.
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

TEST_P(NavMeshAgentTest, MovesFromOutsideSlideOrReplaceTheAgentAndKeepItsDestination) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({8.5f, 0, 8}));
    Runtime::Run(5);

    // A short push into the wall from outside: the agent slides over the floor and stops at
    // the wall, keeping its path.
    NavMeshAgent* b = Unit({2, 0, 4.2f});
    // The goal lies away from the wall, so whatever brings the unit close to the wall is the push
    // and not its own walking.
    ASSERT_TRUE(b->SetDestination({2, 0, 1}));
    Runtime::Step();
    const Vec3 before = At(*b);
    b->GetTransform().SetPosition({before.x + 0.3f, 0, kWallZ});
    Runtime::Step();
    EXPECT_NEAR(At(*b).x, before.x + 0.3f, 0.1f);
    // The push aimed at the wall's centre line; the unit must end at z = 4.6 or below, on the side
    // it came from, while keeping the sideways part of the move.
    EXPECT_LT(At(*b).z, kWallZ - kWallHalfThickness - 0.3f + 1e-3f);
    EXPECT_TRUE(NavMesh::IsOnWalkableArea(At(*b), 0.01f));
    // Still having a path with nothing pending shows that the push did not send the unit back to
    // planning.
    EXPECT_FALSE(b->pathPending());
    EXPECT_TRUE(b->hasPath());

    // A teleport into the wall lands on the wall's nearest side and walks on from there.
    a->GetTransform().SetPosition({5, 0, kWallZ + 0.05f});
    Runtime::Step();
    EXPECT_GT(At(*a).z, kWallZ + 0.3f);
    EXPECT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_LT(Ground(At(*a), {8.5f, 0, 8}), 0.02f);

    // Warp acts immediately, so the position is read without a step. When there is no mesh near
    // the target it returns false and leaves the agent where it was.
    EXPECT_TRUE(a->Warp({1, 0, 1}));
    EXPECT_NEAR(At(*a).x, 1, 1e-3f);
    EXPECT_FALSE(a->Warp({40, 0, 40}));
    EXPECT_NEAR(At(*a).x, 1, 1e-3f);
}

TEST_P(NavMeshAgentTest, UnloadingTheSceneTakesItsCrowdAndAgents) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2});
    ASSERT_TRUE(a->SetDestination({3, 0, 8}));
    Runtime::Run(5);
    // The Ref turns false once its object is destroyed, whereas the raw pointer must not be
    // touched after the unload. Unloading is asynchronous, hence the frames before the check.
    Ref<NavMeshAgent> ref(a);
    SceneManager::UnloadSceneAsync(*scene);
    Runtime::Run(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Nav::MeshCount(), 0u);
}

TEST_P(NavMeshAgentTest, ClonesCarryTheSettings) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({3, 0, 2}, 4.5f);
    a->SetAngularSpeed(300);
    a->SetStoppingDistance(0.5f);
    a->SetIsStopped(true);
    // The clone is made from an active unit and is expected on the mesh and in the crowd straight
    // away, without a frame in between.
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

TEST_P(NavMeshAgentTest, AWayLongerThanOneSearchIsWalkedInStretches) {
    // Corridors of some 3 km and several hundred polygons: more than one search returns and
    // more than the crowd's corridor holds (a straight one made Detour abort).
    struct Corridor {
        const char* what;
        std::vector<std::string> map;
        Vec3 from, to;
    };
    // With 2 m cells the straight map's floor runs from column 1 to column 1500, whose centres are
    // x = 3 and x = 3001, and its single floor row is centred on z = 3.
    const Corridor corridors[] = {
        {"straight, 1500 cells",
         {std::string(1502, '#'), "#" + std::string(1500, '.') + "#", std::string(1502, '#')},
         {3, 0, 3},
         {3001, 0, 3}},
        {"winding through a 61 x 61 map", Serpentine(61), {3, 0, 117}, {117, 0, 3}},
    };
    for (const Corridor& c : corridors) {
        SCOPED_TRACE(c.what);
        // Both maps are baked into the same scene, so the second replaces the first.
        NavMesh::Bake(*scene, CellMap(c.map, 2));
        // 60 m/s is one metre per frame, which keeps a walk of kilometres to some thousands of
        // frames.
        NavMeshAgent* a = Unit(c.from, 60);
        a->SetAcceleration(1e4f);
        ASSERT_TRUE(a->SetDestination(c.to));
        for (int f = 0; f < 10 && a->pathPending(); ++f)
            Runtime::Step();
        EXPECT_FALSE(a->pathPending());
        EXPECT_TRUE(a->hasPath());
        // The distance must cover the whole way, not just the stretch found by the first search;
        // it can never be shorter than the straight line, give or take one percent.
        EXPECT_GT(a->remainingDistance(), Ground(At(*a), c.to) * 0.99f);
        // Steering among the walls slows a crowd agent well below its top speed.
        const int frames = WalkUntilArrived(*a, 60 * 600);
        // The straight corridor is 2998 m, so arriving in under about 2848 frames would mean
        // skipping part of it. The bound is positive, so the -1 of an unfinished walk fails here
        // too.
        ASSERT_GT(frames, int(Ground(c.from, c.to) / 60 * 60 * 0.95f)) << "too soon";
        EXPECT_LT(Ground(At(*a), c.to), 0.05f);
        // Removed at once, so that the unit is gone before the next map is baked.
        GameObject::DestroyImmediate(&a->GetGameObject());
    }
}

TEST_P(NavMeshAgentTest, EveryAgentThatComesIsTakenAndWalks) {
    NavMesh::Bake(*scene, Floor(40));
    std::vector<NavMeshAgent*> early, all;
    // Nineteen spots to a row, 2 m apart, with rows 4.5 m apart: number 149 stands at (33, 32.5),
    // so the units fit on the 40 m floor and a 2 m walk in z ends short of the next row.
    auto spot = [](int i) {
        return Vec3{1.0f + float(i % 19) * 2, 0, 1.0f + float(i / 19) * 4.5f};
    };
    for (int i = 0; i < 40; ++i) {
        early.push_back(Unit(spot(i), 3));
        ASSERT_TRUE(early.back()->SetDestination(spot(i) + Vec3{0, 0, 2}));
    }
    // Ten frames take the first forty about 0.5 m along their 2 m, so they are still walking when
    // 110 more join.
    Runtime::Run(10);
    for (int i = 40; i < 150; ++i)
        all.push_back(Unit(spot(i), 3));
    EXPECT_EQ(CrowdSize(), 150);
    // Those already under way kept their walk through the crowd's growth.
    for (NavMeshAgent* a : early) {
        EXPECT_TRUE(a->hasPath());
        EXPECT_GT(a->remainingDistance(), 0.5f);
    }
    for (NavMeshAgent* a : all)
        ASSERT_TRUE(a->SetDestination(At(*a) + Vec3{0, 0, 2}));
    // The early units are added only after the new destinations are given out, so they finish the
    // walks they began with.
    all.insert(all.end(), early.begin(), early.end());
    Runtime::Run(120);
    int arrived = 0;
    for (NavMeshAgent* a : all)
        arrived += a->remainingDistance() <= 0 && !a->pathPending() ? 1 : 0;
    EXPECT_EQ(arrived, 150);
}

TEST_P(NavMeshAgentTest, AnAgentOffTheMeshTriesAgainRarelyAndKeepsItsDestination) {
    NavMesh::Bake(*scene, WallWithGap());
    NavMeshAgent* a = Unit({30, 0, 30});
    EXPECT_FALSE(a->SetDestination({8, 0, 2}));
    // The call returned false, yet the destination is remembered and later used once the agent
    // gets onto the mesh.
    EXPECT_TRUE(a->pathPending()) << "waiting to be put on the mesh";
    const uint64_t searches = Nav::NearestSearches();
    Runtime::Run(240);
    // 240 frames with at most 12 searches means no more than one in twenty frames on average.
    EXPECT_LE(Nav::NearestSearches() - searches, 12u) << "not every frame";
    EXPECT_FALSE(a->isOnNavMesh());

    a->GetTransform().SetPosition({3, 0, 2});  // carried onto the mesh: joins at once
    Runtime::Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_GT(WalkUntilArrived(*a, 600), 0);
    EXPECT_LT(Ground(At(*a), {8, 0, 2}), 0.02f);
}
