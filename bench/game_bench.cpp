// A whole headless game frame of a shipped level with every unit computer-driven: the
// shell, the timer, every seeker's radars, the behaviour graphs, the crowd, the physics
// queries and the animators, as a bot or a server tick would run them. No window.

#include <benchmark/benchmark.h>

#include <string>

#include "core/injection/Context.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Preferences.h"
#include "engine/Runtime.h"
#include "engine/ui/ClickByPath.h"
#include "game/level/ComputerRun.h"
#include "game/model/GameModel.h"
#include "game/model/LevelView.h"
#include "support/AllocationCounter.h"
#include "support/GameHarness.h"
#include "units/UnitView.h"

namespace {

void BM_ComputerLevelFrame(benchmark::State& state) {
    TestSupport::GameHarness game;
    Engine::Preferences::SetString(Game::GameModel::kKey,
                                   "{\"Level\":" + std::to_string(state.range(0)) + "}");
    game.StartShell();
    if (!game.RunToMenu() || !Game::Level::TryStartComputerRun()) {
        state.SkipWithError("the menu never came up");
        return;
    }
    // Exactly the first minute of the run (the iteration count is fixed below): hiders
    // fleeing and being caught, as a game is made of; later frames have nobody left to find.
    // Heap calls are counted over the frames, catches included.
    size_t heap = 0, heapFrames = 0;
    for (auto _ : state) {
        const size_t before = TestSupport::AllocationsOnThisThread();
        Engine::Runtime::Step();
        const size_t made = TestSupport::AllocationsOnThisThread() - before;
        heap += made;
        heapFrames += made > 0 ? 1 : 0;
    }
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["heap/frame"] = double(heap) / double(state.iterations());
    state.counters["heap_frames"] = double(heapFrames);
}
BENCHMARK(BM_ComputerLevelFrame)
    ->ArgName("level")
    ->DenseRange(1, 3)
    ->Iterations(60 * 60)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A frame of a game as a player plays it, from the press of Hide (mode 0) or Seek (mode 1)
// in the menu: the countdown, the delayed start, the computer's units and their graphs,
// the player's live state, the game HUD's time left and the play state's per-second check.
// The player stands still; in a hide game its unit is kept off the seeker's layer, so that
// every measured frame is one of a running game rather than of an end screen.
void BM_PlayedGameFrame(benchmark::State& state) {
    TestSupport::GameHarness game;
    Engine::Preferences::SetString(Game::GameModel::kKey,
                                   "{\"Level\":" + std::to_string(state.range(0)) + "}");
    game.StartShell();
    const bool hide = state.range(1) == 0;
    if (!game.RunToMenu() || !Engine::ui::ClickButtonByPath(hide ? "Canvas/MenuHud/BtnHide"
                                                                 : "Canvas/MenuHud/BtnSeek")) {
        state.SkipWithError("the menu never came up");
        return;
    }
    if (hide) {
        auto level = Game::GameStartBehaviour::obj->Context()->Get<Game::LevelView>();
        level->Units[1]->GetGameObject().SetLayer(Engine::Layers::NameToLayer("Default"));
    }
    // The first 45 seconds, which every shipped level's game lasts.
    for (auto _ : state)
        Engine::Runtime::Step();
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayedGameFrame)
    ->ArgNames({"level", "mode"})
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Iterations(60 * 45)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
