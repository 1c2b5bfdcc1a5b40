#include <gtest/gtest.h>

#include "engine/NavMesh.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"

using namespace Engine;
using namespace NavFixtures;

namespace {
class NavReachTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    Scene& Level(const char* name = "Level") { return SceneManager::CreateScene(name); }
};

// A 10 x 10 floor cut in two by a wall along x at z = 5 from edge to edge.
NavMeshBakeInput SplitFloor() {
    NavMeshBakeInput in = Floor(10);
    in.obstacles.push_back({{5, 1, kWallZ}, {5.5f, 1, kWallHalfThickness}, 0});
    return in;
}
}  // namespace

TEST_F(NavReachTest, AWayRoundAWallCountsAndAClosedWallDoesNotForEachBake) {
    Scene& level = Level();
    NavMesh::Bake(level, WallWithGap());
    // Across the wall, the way runs through the gap at its +x end.
    EXPECT_TRUE(NavMesh::IsReachable({1, 0, 2}, {1, 0, 8}, 0.1f));
    EXPECT_TRUE(NavMesh::IsReachable({1, 0, 2}, {1.5f, 0, 2.5f}, 0.1f));

    // A new bake of the same scene answers for its own mesh.
    NavMesh::Bake(level, SplitFloor());
    EXPECT_FALSE(NavMesh::IsReachable({1, 0, 2}, {1, 0, 8}, 0.1f));
    EXPECT_TRUE(NavMesh::IsReachable({1, 0, 2}, {9, 0, 2}, 0.1f));
    NavMesh::Bake(level, WallWithGap());
    EXPECT_TRUE(NavMesh::IsReachable({1, 0, 2}, {1, 0, 8}, 0.1f));
}

TEST_F(NavReachTest, TheWayThroughARowOfRoomsIsFound) {
    // The rooms along the floor's edges open into each other; the inner gaps are too narrow
    // for the agent, so the middle rooms are closed.
    NavMesh::Bake(Level(), Rooms20());
    EXPECT_TRUE(NavMesh::IsReachable({2.5f, 0, 2.5f}, {17.5f, 0, 2.5f}, 0.1f));
    EXPECT_TRUE(NavMesh::IsReachable({17.5f, 0, 2.5f}, {2.5f, 0, 17.5f}, 0.1f));
    EXPECT_FALSE(NavMesh::IsReachable({2.5f, 0, 2.5f}, {7.5f, 0, 7.5f}, 0.1f));
}

TEST_F(NavReachTest, PointsOffTheMeshOrOnAnotherScenesMeshAreNotReached) {
    EXPECT_FALSE(NavMesh::IsReachable({1, 0, 1}, {2, 0, 2}, 1));  // no mesh at all
    NavMesh::Bake(Level("A"), Floor(4));
    NavMesh::Bake(Level("B"), Floor(4, 20, 0));
    EXPECT_TRUE(NavMesh::IsReachable({1, 0, 1}, {3, 0, 3}, 0.1f));
    EXPECT_FALSE(NavMesh::IsReachable({1, 0, 1}, {22, 0, 2}, 0.1f));
    // Beyond the floor's edge: within reach only with a tolerance that reaches the mesh.
    EXPECT_FALSE(NavMesh::IsReachable({1, 0, 1}, {6, 0, 2}, 0.1f));
    EXPECT_TRUE(NavMesh::IsReachable({1, 0, 1}, {6, 0, 2}, 3));
    EXPECT_FALSE(NavMesh::IsReachable({1, 0, 1}, {3, 0, 3}, -1));
}
