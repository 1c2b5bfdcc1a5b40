/*
 * Bakes small floors and checks the mesh through NavMesh's queries: triangulation, sampling,
 * raycasts, walkability and constrained moves. The queries take no scene and answer from the
 * meshes of the loaded scenes together, so the fixture resets the runtime around each test to keep
 * one test's floors out of another's answers. Expected positions are given as ranges, because the
 * mesh edge stays back from floor edges and walls by the agent radius rounded up to whole cells.
 * Inputs that cannot be baked are expected to throw and to leave the scene's earlier mesh in
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>

#include "engine/NavMesh.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"

using namespace Engine;
using namespace NavFixtures;

namespace {

struct Bounds {
    float minX, minZ, maxX, maxZ;
};

Bounds BoundsOf(const NavMeshTriangulation& t) {
    // Starts inside out, so the first vertex sets all four sides. It needs lowest() and not min(),
    // which for floats is the smallest positive value. Without vertices the box stays inside out.
    Bounds b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (Vec3 v : t.vertices) {
        b.minX = std::min(b.minX, v.x);
        b.minZ = std::min(b.minZ, v.z);
        b.maxX = std::max(b.maxX, v.x);
        b.maxZ = std::max(b.maxZ, v.z);
    }
    return b;
}

class NavMeshTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    Scene& Level(const char* name = "Level") { return SceneManager::CreateScene(name); }
};

// The mesh edge lies the agent radius from the floor edge, rounded up to whole cells.
void ExpectInset(float meshEdge, float floorEdge, float inward, const NavMeshBakeInput& in) {
    // The sign makes the inset positive on either side: a mesh edge at 9.6 against a floor edge at
    // 10 with inward -1 gives 0.4.
    float inset = (meshEdge - floorEdge) * inward;
    EXPECT_GE(inset, in.agentRadius - 1e-3f);
    EXPECT_LE(inset, in.agentRadius + in.cellSize + 1e-3f);
}

}  // namespace

// The scene exists but has no mesh, and the queries must report that by their results rather than
// fail.
TEST_F(NavMeshTest, WithoutAMeshQueriesFindNothing) {
    Level();
    EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
    EXPECT_TRUE(NavMesh::CalculateTriangulation().indices.empty());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({1, 0, 1}, hit, 5));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::Raycast({1, 0, 1}, {2, 0, 2}, hit));
    EXPECT_FALSE(NavMesh::IsOnWalkableArea({1, 0, 1}, 1));
    // Nothing to stay on: the move is not constrained.
    EXPECT_EQ(NavMesh::MoveAlongSurface({1, 0, 1}, {3, 0, 4}), Vec3(3, 0, 4));
}

TEST_F(NavMeshTest, TriangulationCoversTheFloorInsetByTheAgentRadius) {
    for (float cellSize : {0.1f, 0.2f}) {
        SCOPED_TRACE(cellSize);
        // Without this reset the mesh of the previous cell size would still be loaded and would be
        // merged into the bounds measured below.
        Runtime::Reset();
        NavMeshBakeInput in = WallWithGap();
        in.cellSize = cellSize;
        NavMesh::Bake(Level(), in);
        NavMeshTriangulation t = NavMesh::CalculateTriangulation();
        ASSERT_FALSE(t.indices.empty());
        // Three indices make a triangle, and the loop after this checks that each one points at an
        // existing vertex.
        ASSERT_EQ(t.indices.size() % 3, 0u);
        for (int i : t.indices)
            ASSERT_TRUE(i >= 0 && size_t(i) < t.vertices.size());
        for (Vec3 v : t.vertices)
            EXPECT_NEAR(v.y, 0, in.cellHeight * 0.5f);
        // The wall lies inside the floor's outline and leaves the corners open, so the outer
        // bounds depend on the floor's edges alone.
        Bounds b = BoundsOf(t);
        ExpectInset(b.minX, 0, +1, in);
        ExpectInset(b.minZ, 0, +1, in);
        ExpectInset(b.maxX, 10, -1, in);
        ExpectInset(b.maxZ, 10, -1, in);
    }
}

TEST_F(NavMeshTest, TrianglesOfEitherWindingAreWalked) {
    NavMeshBakeInput in = Floor(4, -2, -2, 1.5f);
    // Reversing the whole list turns 0 1 2, 0 2 3 into 3 2 0, 2 1 0: the same two triangles, each
    // with its winding flipped.
    std::reverse(in.floorTriangles.begin(), in.floorTriangles.end());
    NavMesh::Bake(Level(), in);
    EXPECT_TRUE(NavMesh::IsOnWalkableArea({0, 1.5f, 0}, 0));
    // The mesh sits on the floor, not a cell above it.
    NavMeshHit hit;
    // The short reach of 0.1 m makes the call fail if the mesh floats noticeably above or below
    // the floor at 1.5.
    ASSERT_TRUE(NavMesh::SamplePosition({0.5f, 1.5f, 0.5f}, hit, 0.1f));
    EXPECT_NEAR(hit.position.y, 1.5f, 1e-3f);
}

struct WalkableCase {
    const char* what;
    Vec3 point;
    bool walkable;
};
void PrintTo(const WalkableCase& c, std::ostream* os) {
    *os << c.what;
}

class NavWalkableTest : public NavMeshTest, public ::testing::WithParamInterface<WalkableCase> {};

TEST_P(NavWalkableTest, OnlyOpenFloorIsWalkable) {
    NavMesh::Bake(Level(), WallWithGap());
    const WalkableCase& c = GetParam();
    // The tolerance is kept at 1 cm so that points just off the mesh are not pulled onto it.
    EXPECT_EQ(NavMesh::IsOnWalkableArea(c.point, 0.01f), c.walkable);
}

// The wall fills x from 0 to 7 and z from 4.9 to 5.1. The points at z = 4.7 and x = 9.8 lie over
// open floor but only 0.2 m from the wall and the floor edge, so an agent's centre may not stand
// there. Height is matched loosely: 1 m above the floor still counts, 5 m below does not.
INSTANTIATE_TEST_SUITE_P(
    WallWithGap, NavWalkableTest,
    ::testing::Values(WalkableCase{"open floor south", {3, 0, 2}, true},
                      WalkableCase{"open floor north", {3, 0, 8}, true},
                      WalkableCase{"in the gap", {8.5f, 0, kWallZ}, true},
                      WalkableCase{"body height over open floor", {3, 1, 2}, true},
                      WalkableCase{"inside the wall", {3, 0, kWallZ}, false},
                      WalkableCase{"wall end", {kWallEndX - 0.05f, 0, kWallZ}, false},
                      WalkableCase{"within a radius of the wall", {3, 0, kWallZ - 0.3f}, false},
                      WalkableCase{"within a radius of the floor edge", {9.8f, 0, 2}, false},
                      WalkableCase{"off the floor", {12, 0, 2}, false},
                      WalkableCase{"far below the floor", {3, -5, 2}, false}));

TEST_F(NavMeshTest, ToleranceReachesTheNearestEdge) {
    NavMesh::Bake(Level(), WallWithGap());
    const Vec3 inWall{3, 0, kWallZ};
    // From the wall's centre line the mesh is 0.1 m of half thickness plus the agent's inset away,
    // which is more than 0.2 and less than 0.7.
    EXPECT_FALSE(NavMesh::IsOnWalkableArea(inWall, 0.2f));
    EXPECT_TRUE(NavMesh::IsOnWalkableArea(inWall, 0.7f));
}

TEST_F(NavMeshTest, MoveAlongSurfaceStopsAtTheWallAndSlidesAlongIt) {
    NavMesh::Bake(Level(), WallWithGap());
    // The south face, at z = 4.9. The walker must stop between 4.25 and 4.6: held back by the
    // inset, but not much further than that.
    const float wallFace = kWallZ - kWallHalfThickness;

    Vec3 straight = NavMesh::MoveAlongSurface({3, 0, 2}, {3, 0, 8});
    EXPECT_NEAR(straight.x, 3, 1e-3f);
    EXPECT_LE(straight.z, wallFace - 0.3f + 1e-3f);
    EXPECT_GE(straight.z, wallFace - 0.3f - 0.35f);
    EXPECT_EQ(straight.y, 0);

    // A diagonal push into the wall keeps the along-wall part of the move.
    Vec3 slide = NavMesh::MoveAlongSurface({3, 0.25f, 4}, {5, 0.25f, 6});
    // The full 2 m in x is kept although the move in z is cut short by the wall.
    EXPECT_NEAR(slide.x, 5, 0.05f);
    EXPECT_LT(slide.z, wallFace - 0.3f + 1e-3f);
    EXPECT_EQ(slide.y, 0.25f) << "the caller's height is kept";

    // Through the gap nothing stops the walker.
    Vec3 through = NavMesh::MoveAlongSurface({8.5f, 0, 3}, {8.5f, 0, 7});
    EXPECT_NEAR(through.x, 8.5f, 1e-3f);
    EXPECT_NEAR(through.z, 7, 1e-3f);

    // A walker pushed into the wall comes back onto the floor.
    Vec3 recovered = NavMesh::MoveAlongSurface({3, 0, kWallZ - 0.05f}, {3, 0, kWallZ - 0.05f});
    // Start and target are the same point inside the wall, so the correction cannot depend on the
    // move having any length.
    EXPECT_TRUE(NavMesh::IsOnWalkableArea(recovered, 0.01f));
}

TEST_F(NavMeshTest, SamplePositionSnapsFromInsideAWallToTheNearestSide) {
    NavMesh::Bake(Level(), WallWithGap());
    NavMeshHit hit;
    // Only 5 cm north of the wall's centre line, which is enough to make the north side the nearer
    // one.
    const Vec3 nearNorthFace{3, 0, kWallZ + 0.05f};
    ASSERT_TRUE(NavMesh::SamplePosition(nearNorthFace, hit, 1));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 3, 1e-3f);
    // Together with the next check this puts the sample between z = 5.4 and 5.8, beyond the north
    // face at 5.1.
    EXPECT_GT(hit.position.z, kWallZ + kWallHalfThickness + 0.3f - 1e-3f);
    EXPECT_LT(hit.position.z, kWallZ + kWallHalfThickness + 0.7f);
    // The x of the sample is unchanged, so the distance is simply the difference in z.
    EXPECT_NEAR(hit.distance, hit.position.z - nearNorthFace.z, 1e-3f);
    EXPECT_TRUE(NavMesh::IsOnWalkableArea(hit.position, 0.01f));

    // A point on the mesh is its own sample.
    ASSERT_TRUE(NavMesh::SamplePosition({2, 0, 2}, hit, 0.5f));
    EXPECT_NEAR(Vec3::Distance(hit.position, {2, 0, 2}), 0, 1e-3f);

    EXPECT_FALSE(NavMesh::SamplePosition(nearNorthFace, hit, 0.2f)) << "too far for maxDistance";
    // The same hit object was filled by the successful calls above, so a failed call has to clear
    // the flag and not leave the old result standing.
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, RaycastStopsAtTheFirstBoundary) {
    NavMesh::Bake(Level(), WallWithGap());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::Raycast({3, 0, 2}, {3, 0, 8}, hit));
    EXPECT_NEAR(hit.position.x, 3, 1e-3f);
    // The ray ends where the mesh ends, near z = 4.5, and not at the wall's face at 4.9.
    EXPECT_NEAR(hit.position.z, kWallZ - kWallHalfThickness - 0.4f, 0.25f);
    EXPECT_NEAR(hit.distance, hit.position.z - 2, 1e-3f);
    // The normal points back toward the side the ray came from.
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

    Vec3 to{8.5f, 0, 8};
    EXPECT_FALSE(NavMesh::Raycast({8.5f, 0, 2}, to, hit)) << "the gap is open";
    // Raycast returns true when something blocks the way. On a clear way it returns false and the
    // position is the ray's target.
    EXPECT_EQ(hit.position, to);

    EXPECT_TRUE(NavMesh::Raycast({3, 0, kWallZ}, {3, 0, 2}, hit)) << "starting inside a wall";
    // A start off the mesh counts as blocked on the spot, even though the target is on open floor.
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(NavMeshTest, YawTurnsAnObstacleClockwiseSeenFromAbove) {
    NavMeshBakeInput in = Floor(10);
    // 6 m long along local x; turned by 90 degrees it runs along world z.
    in.obstacles.push_back({{5, 1, 5}, {3, 1, 0.1f}, 90});
    NavMesh::Bake(Level(), in);
    // Turned, the obstacle fills z from 2 to 8 at x = 5. This point and the next would be free if
    // the yaw were ignored, while (3, 0, 5) would then be blocked; (5, 0, 9) lies past the turned
    // end.
    EXPECT_FALSE(NavMesh::IsOnWalkableArea({5, 0, 3}, 0.01f));
    EXPECT_FALSE(NavMesh::IsOnWalkableArea({5, 0, 7.5f}, 0.01f));
    EXPECT_TRUE(NavMesh::IsOnWalkableArea({3, 0, 5}, 0.01f));
    EXPECT_TRUE(NavMesh::IsOnWalkableArea({5, 0, 9}, 0.01f));
}

TEST_F(NavMeshTest, AnObstacleAboveHeadHeightDoesNotBlock) {
    NavMeshBakeInput in = Floor(10);
    in.obstacles.push_back({{5, 3.5f, 5}, {1, 0.5f, 1}, 0});        // bottom at 3 m: walk under
    in.obstacles.push_back({{2, 2.5f, 5}, {0.5f, 0.5f, 0.5f}, 0});  // bottom at 2 m minus a bit
    // Lowers the second box so that its bottom is at 2.4 - 0.5 = 1.9 m, which has to block, unlike
    // the first box's 3 m.
    in.obstacles.back().center.y = 2.4f;
    NavMesh::Bake(Level(), in);
    EXPECT_TRUE(NavMesh::IsOnWalkableArea({5, 0, 5}, 0.01f));
    EXPECT_FALSE(NavMesh::IsOnWalkableArea({2, 0, 5}, 0.01f));
}

struct BadInputCase {
    const char* what;
    NavMeshBakeInput input;
    // Only a part of the error text; the test searches for it, so the wording around it may
    // change.
    const char* message;
};
void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.what;
}

class NavBakeErrorTest : public NavMeshTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(NavBakeErrorTest, FailsNamingTheSceneAndTheProblemAndKeepsTheOldMesh) {
    Scene& scene = Level("Castle");
    // A good mesh comes first, so that the test can tell a failed bake that leaves it alone from
    // one that drops or replaces it.
    NavMesh::Bake(scene, Floor(10));
    const size_t before = NavMesh::CalculateTriangulation().vertices.size();
    try {
        NavMesh::Bake(scene, GetParam().input);
        // FAIL records the failure and returns without throwing, so the handler below cannot
        // swallow it. It catches bake errors only.
        FAIL() << "expected a bake error";
    } catch (const NavMeshBakeError& e) {
        std::string msg = e.what();
        EXPECT_NE(msg.find("\"Castle\""), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().message), std::string::npos) << msg;
    }
    // The same vertex count and a walkable centre show that the first mesh still answers.
    EXPECT_EQ(NavMesh::CalculateTriangulation().vertices.size(), before);
    EXPECT_TRUE(NavMesh::IsOnWalkableArea({5, 0, 5}, 0));
}

// Works on its own copy and returns it, so a case can be written as one expression. The change is
// a plain function pointer, which the lambdas convert to because they capture nothing.
NavMeshBakeInput With(NavMeshBakeInput in, void (*change)(NavMeshBakeInput&)) {
    change(in);
    return in;
}

// Index 4 is the second corner of triangle 1, since 4 / 3 = 1, hence the number in the expected
// message. The 0.5 m floor is a valid input whose mesh vanishes because the inset from both sides
// uses up its width.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NavBakeErrorTest,
    ::testing::Values(
        BadInputCase{"no triangles", With(Floor(10), [](auto& in) { in.floorTriangles.clear(); }),
                     "no floor triangles"},
        BadInputCase{"index out of range",
                     With(Floor(10), [](auto& in) { in.floorTriangles[4] = 9; }),
                     "floor triangle 1 uses vertex 9, expected an index below 4"},
        BadInputCase{"ragged index list",
                     With(Floor(10), [](auto& in) { in.floorTriangles.pop_back(); }), "threes"},
        BadInputCase{"zero cell size", With(Floor(10), [](auto& in) { in.cellSize = 0; }),
                     "cellSize must be a positive number"},
        BadInputCase{"negative obstacle",
                     With(Floor(10),
                          [](auto& in) {
                              in.obstacles.push_back({{1, 1, 1}, {-1, 1, 1}});
                          }),
                     "obstacle 0"},
        BadInputCase{"floor narrower than the agent", Floor(0.5f), "no walkable floor is left"},
        BadInputCase{"walls cover everything",
                     With(Floor(10),
                          [](auto& in) {
                              // Half extents of 6 around the centre cover -1 to 11 in x and z,
                              // more than the whole 10 m floor.
                              in.obstacles.push_back({{5, 1, 5}, {6, 1, 6}});
                          }),
                     "no walkable floor is left"},
        BadInputCase{"steep floor",
                     With(Floor(10),
                          [](auto& in) {
                              // A rise of 2 per metre is a slope of about 63 degrees.
                              for (Vec3& v : in.floorVertices)
                                  v.y = v.z * 2;
                          }),
                     "no floor triangle is flatter than maxSlopeDegrees"},
        BadInputCase{"upright floor",
                     With(Floor(10),
                          [](auto& in) {
                              for (Vec3& v : in.floorVertices) {
                                  // The depth is copied to the height before it is zeroed; the
                                  // other order would flatten the floor to a line.
                                  v.y = v.z;
                                  v.z = 0;
                              }
                          }),
                     "flatter than"}));

TEST_F(NavMeshTest, MeshesOfLoadedScenesMergeAndGoWithTheirScene) {
    Scene& a = Level("A");
    Scene& b = Level("B");
    NavMesh::Bake(a, Floor(4));
    NavMesh::Bake(b, Floor(4, 20, 0));
    // The floors cover x from 0 to 4 and from 20 to 24, so bounds from below 1 to above 23 can
    // only come from both meshes together.
    Bounds both = BoundsOf(NavMesh::CalculateTriangulation());
    EXPECT_LT(both.minX, 1);
    EXPECT_GT(both.maxX, 23);
    EXPECT_TRUE(NavMesh::HasMesh(a));
    EXPECT_TRUE(NavMesh::IsOnWalkableArea({22, 0, 2}, 0));

    // A second bake replaces the scene's mesh.
    NavMesh::Bake(a, Floor(4, 0, 10));
    // The floor moved to z from 10 to 14, so the old place must be empty now; a bake replaces the
    // scene's mesh and does not add to it.
    EXPECT_FALSE(NavMesh::IsOnWalkableArea({2, 0, 2}, 0));
    EXPECT_TRUE(NavMesh::IsOnWalkableArea({2, 0, 12}, 0));

    // Unloading finishes in later frames, so two steps run before the lookup by name confirms it.
    // The reference b must not be used from here on.
    SceneManager::UnloadSceneAsync(b);
    Runtime::Step();
    Runtime::Step();
    ASSERT_EQ(SceneManager::GetSceneByName("B"), nullptr);
    EXPECT_FALSE(NavMesh::IsOnWalkableArea({22, 0, 2}, 0));
    Bounds left = BoundsOf(NavMesh::CalculateTriangulation());
    // Strictly below 4, because the mesh stays back from the floor's edge.
    EXPECT_LT(left.maxX, 4);
    EXPECT_TRUE(NavMesh::HasMesh(a));

    NavMesh::Clear(a);
    EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
}

TEST_F(NavMeshTest, LargeMapsAreWalkableWhereverTheirFloorIs) {
    // One path through the whole map: a single floor region that a one-piece bake cannot
    // turn into polygons beyond a certain size.
    for (int n : {41, 61, 81}) {
        SCOPED_TRACE(n);
        // Drops the smaller map before the next one; otherwise its mesh would still answer for
        // cells that the new bake lost.
        Runtime::Reset();
        const std::vector<std::string> map = Serpentine(n);
        NavMesh::Bake(Level(), CellMap(map, 2));
        int lost = 0, checked = 0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                if (map[size_t(r)][size_t(c)] != '.') continue;
                ++checked;
                // Follows CellMap's layout, where row 0 lies at the far +z side: for n = 41, row 1
                // is centred on z = 39 * 2 + 1 = 79.
                const Vec3 centre{float(c) * 2 + 1, 0, float(n - 1 - r) * 2 + 1};
                // Lost cells are counted and reported once per map, so a missing region gives one
                // number instead of a failure for each cell.
                lost += NavMesh::IsOnWalkableArea(centre, 0.05f) ? 0 : 1;
            }
        EXPECT_EQ(lost, 0) << "of " << checked << " floor cells";
    }
}
