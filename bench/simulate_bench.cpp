// The cost of one simulated game, as `hideseek simulate` plays it in a worker: a fresh
// engine, the shell over the level, the bot pressing its mode and playing through the stick
// until the end-of-game screen, the referee watching every unit. games/s here is the
// throughput of one worker (one core); simulate runs one worker per core.

#include <benchmark/benchmark.h>

#include "app/simulate/PlayedGame.h"
#include "app/simulate/SimulateOptions.h"

namespace {
using App::Simulate::GameSpec;

void BM_SimulatedGame(benchmark::State& state) {
    const int level = int(state.range(0));
    const auto mode = state.range(1) ? Bots::Role::Seek : Bots::Role::Hide;
    const App::Simulate::GameSetting setting{HIDESEEK_CONTENT_DIR, std::nullopt};
    int index = 0;
    double played = 0;
    for (auto _ : state) {
        // A new game each time, as a run's games are.
        const GameSpec game{
            index, level, mode, index, App::Simulate::GameSeed(1, level, mode, index), 0.5f};
        ++index;
        const auto result = App::Simulate::PlayGame(game, setting);
        if (result.status != App::Simulate::GameResult::Status::Finished) {
            state.SkipWithError(result.problem.c_str());
            return;
        }
        played += result.length;
    }
    state.counters["games/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game_s/game"] = played / double(state.iterations());
}
BENCHMARK(BM_SimulatedGame)
    ->ArgNames({"level", "seek"})
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
