// A level with a thousand computer-driven hiders, far more than a crowd of agents used to
// hold (128): each one is put on the mesh and walks its behaviour graph.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "game/enemy/EnemyRig.h"
#include "support/Maze.h"
#include "units/UnitView.h"

namespace {

// Places the hiders in a generated maze with a fixed seed, starts a graph on each and follows how
// far it gets from its start.
TEST(CrowdedLevel, EveryComputerHiderWalks) {
    constexpr int kHiders = 1000;
    const TestSupport::MazeLayout layout{.rooms = 16, .hiders = kHiders, .coins = 0, .seed = 5};
    EnemyTests::EnemyRig rig(TestSupport::MazeLevelText(layout));
    const TestSupport::MazeGrid grid(layout.rooms);
    // Distance from the middle to the outermost cell centres: a row of n cells has n - 1 steps
    // between centres, half of them on each side.
    const float half = float(grid.Cells() - 1) * 0.5f * TestSupport::MazeGrid::kCellSize;
    rig.model->LevelBounds = {-half, -half, half, half};

    std::vector<Game::UnitView*> hiders;
    std::vector<Engine::Vec2> start;
    for (int i = 0; i < kHiders; ++i) {
        Game::UnitView& unit = rig.Unit("Hider" + std::to_string(i));
        rig.Manager().CreateEnemy(unit, true);
        hiders.push_back(&unit);
        start.push_back(unit.Position());
    }
    // The greatest distance is kept, not the last one, so a hider that walked off and came back
    // still counts as walking.
    std::vector<float> furthest(kHiders, 0);
    // 300 frames, five seconds at 60 frames a second.
    for (int frame = 0; frame < 60 * 5; ++frame) {
        Engine::Runtime::Step();
        for (int i = 0; i < kHiders; ++i)
            furthest[size_t(i)] =
                std::max(furthest[size_t(i)],
                         Engine::Vec2::Distance(hiders[size_t(i)]->Position(), start[size_t(i)]));
    }
    // Failures are counted and checked once, which gives one line with a number instead of up to a
    // thousand messages.
    int still = 0, off = 0;
    for (int i = 0; i < kHiders; ++i) {
        still += furthest[size_t(i)] < 0.5f ? 1 : 0;
        off += hiders[size_t(i)]->MeshAgent->isOnNavMesh() ? 0 : 1;
    }
    EXPECT_EQ(still, 0) << "of " << kHiders << " hiders never walked";
    EXPECT_EQ(off, 0) << "of " << kHiders << " hiders are not on the mesh";
}

}  // namespace
