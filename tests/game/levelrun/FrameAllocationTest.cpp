// A game frame of a level played by the computer touches the heap only when something
// happens that a player would see in the log (a catch). Everything else a frame does (the
// timer, both radars of the seeker, every behaviour graph and its nodes, the crowd, the
// physics queries, the animators) runs on what was set up before.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "game/level/ComputerRun.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"

namespace {

TEST(FrameAllocation, ComputerPlayedFramesAllocateNothingButTheirCatches) {
    TestSupport::GameHarness game;
    game.StartShell();
    ASSERT_TRUE(game.RunToMenu());
    ASSERT_TRUE(Game::Level::TryStartComputerRun());
    // The injector learns each node type's fields the first time one is entered.
    game.Seconds(15);

    int quiet = 0, quietWithAllocations = 0;
    size_t allocations = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        const size_t logged = Engine::LogConsole::Entries().size();
        const TestSupport::AllocationScope scope;
        Engine::Runtime::Step();
        if (Engine::LogConsole::Entries().size() != logged) continue;  // a catch
        ++quiet;
        if (scope.Count() > 0) ++quietWithAllocations;
        allocations += scope.Count();
    }
    EXPECT_GT(quiet, 60 * 25);
    EXPECT_EQ(quietWithAllocations, 0) << allocations << " allocations";
    EXPECT_TRUE(TestSupport::GameHarness::Problems().empty());
}

}  // namespace
