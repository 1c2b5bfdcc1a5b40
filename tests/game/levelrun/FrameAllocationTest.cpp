// A game frame of a level played by the computer touches the heap only when something
// happens that a player would see in the log (a catch). Everything else a frame does (the
// timer, both radars of the seeker, every behaviour graph and its nodes, the crowd, the
// physics queries, the animators) runs on what was set up before.

#include <gtest/gtest.h>

#include "core/injection/Context.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/ClickByPath.h"
#include "game/level/ComputerRun.h"
#include "game/model/LevelView.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"
#include "units/UnitView.h"

namespace {

struct QuietFrames {
    int quiet = 0;
    int withAllocations = 0;
    size_t allocations = 0;
};

int CaughtUnits() {
    auto level = Game::GameStartBehaviour::obj->Context()->Get<Game::LevelView>();
    int caught = 0;
    for (const auto& unit : level->Units)
        caught += unit && unit->IsDied();
    return caught;
}

// Frames in which nothing happens that a player would see: no catch, and nothing logged (a
// game's end or its time-out); and how many of them touched the heap.
QuietFrames CountQuietFrames(int frames) {
    QuietFrames out;
    for (int f = 0; f < frames; ++f) {
        const size_t logged = Engine::LogConsole::Entries().size();
        const int caught = CaughtUnits();
        const TestSupport::AllocationScope scope;
        Engine::Runtime::Step();
        if (Engine::LogConsole::Entries().size() != logged || CaughtUnits() != caught) continue;
        ++out.quiet;
        if (scope.Count() > 0) ++out.withAllocations;
        out.allocations += scope.Count();
    }
    return out;
}

// The computer run's frames touch the heap not even for a catch: the catch's log line, the
// caught unit's controller letting go of its subscriptions and its radars' first set-up all
// run on what was set up before.
TEST(FrameAllocation, ComputerPlayedFramesAllocateNothingCatchesIncluded) {
    TestSupport::GameHarness game;
    game.StartShell();
    ASSERT_TRUE(game.RunToMenu());
    ASSERT_TRUE(Game::Level::TryStartComputerRun());
    // The injector learns each node type's fields the first time one is entered.
    game.Seconds(15);

    const int caughtBefore = CaughtUnits();
    int withAllocations = 0;
    size_t allocations = 0;
    for (int f = 0; f < 60 * 30; ++f) {
        const TestSupport::AllocationScope scope;
        Engine::Runtime::Step();
        withAllocations += scope.Count() > 0 ? 1 : 0;
        allocations += scope.Count();
    }
    EXPECT_GT(CaughtUnits(), caughtBefore) << "the window holds catches";
    EXPECT_EQ(withAllocations, 0) << allocations << " allocations";
    EXPECT_TRUE(TestSupport::GameHarness::Problems().empty());
}

// A game's own frame work joins: the player's live state (standing), the game HUD's time
// left and the per-second end check of the play state. A catch is the game's moment to
// allocate (the caught unit's controller lets go of its subscriptions).
TEST(FrameAllocation, FramesOfAHideAndASeekGameAllocateNothingButTheirCatchesAndWhatTheyLog) {
    for (const char* button : {"Canvas/MenuHud/BtnHide", "Canvas/MenuHud/BtnSeek"}) {
        SCOPED_TRACE(button);
        TestSupport::GameHarness game;
        game.StartShell();
        ASSERT_TRUE(game.RunToMenu());
        ASSERT_TRUE(Engine::ui::ClickButtonByPath(button));
        // The player's hider off the seeker's layer, so that the game runs its full time.
        auto level = Game::GameStartBehaviour::obj->Context()->Get<Game::LevelView>();
        Game::UnitView& hider = *level->Units[1];
        if (hider.IsVictim())
            hider.GetGameObject().SetLayer(Engine::Layers::NameToLayer("Default"));
        // The countdown and the delayed start, then the controllers' injectors learn their
        // node types as the units enter them.
        game.Seconds(15);

        const QuietFrames frames = CountQuietFrames(60 * 25);
        EXPECT_GT(frames.quiet, 60 * 20);
        EXPECT_EQ(frames.withAllocations, 0) << frames.allocations << " allocations";
        EXPECT_EQ(TestSupport::GameHarness::Count("end show True") +
                      TestSupport::GameHarness::Count("end show False"),
                  0)
            << "the game was still on";
    }
}

}  // namespace
