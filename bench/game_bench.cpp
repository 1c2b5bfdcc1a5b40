// A whole headless game frame of a shipped level with every unit computer-driven: the
// shell, the timer, every seeker's radars, the behaviour graphs, the crowd, the physics
// queries and the animators, as a bot or a server tick would run them. No window.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/Preferences.h"
#include "engine/Runtime.h"
#include "game/level/ComputerRun.h"
#include "game/model/GameModel.h"
#include "support/GameHarness.h"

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
    for (auto _ : state)
        Engine::Runtime::Step();
    state.counters["frames/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComputerLevelFrame)
    ->ArgName("level")
    ->DenseRange(1, 3)
    ->Iterations(60 * 60)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
