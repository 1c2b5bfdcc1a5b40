// A walker's path search tries a small node pool before the whole budget: its paths must be
// the ones a single search with the whole budget finds, for searches that fit the small
// pool and for those that run out of it.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/NavMesh.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"
#include "nav/NavProbe.h"

using namespace Engine;

TEST(PathSearchTest, TheSmallPoolFirstFindsWhatOneWholeSearchFinds) {
    // One winding corridor: the straight-line guess misleads every search across it, so
    // searches open anything from a few nodes to thousands.
    constexpr int kCells = 141;
    const std::vector<std::string> map = NavFixtures::Serpentine(kCells);
    Runtime::Reset();
    Scene& scene = SceneManager::CreateScene("Paths");
    NavMesh::Bake(scene, NavFixtures::CellMap(map, 2));
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> corridor(0, kCells / 2 - 1);
    std::uniform_real_distribution<float> along(3, float(kCells) * 2 - 3);
    const auto point = [&] {
        const int row = 1 + 2 * corridor(rng);
        return Vec3{along(rng), 0, float(kCells - 1 - row) * 2 + 1};
    };
    int small = 0, large = 0;
    for (int i = 0; i < 200; ++i) {
        const Vec3 from = point(), to = point();
        const Nav::PathProbe whole = Nav::SearchPath(scene, from, to, true);
        const Nav::PathProbe walker = Nav::SearchPath(scene, from, to, false);
        ASSERT_FALSE(whole.polys.empty()) << i;
        ASSERT_EQ(walker.polys, whole.polys) << i;
        ASSERT_EQ(walker.status, whole.status) << i;
        (whole.nodes <= Nav::QuickPathNodes() ? small : large) += 1;
    }
    // Both kinds of search came up.
    EXPECT_GT(small, 30);
    EXPECT_GT(large, 30);
    Runtime::Reset();
}
