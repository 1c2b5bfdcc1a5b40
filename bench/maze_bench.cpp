// The cost of a headless frame as a level grows: a generated maze of R × R rooms with N
// hiders walking at 5 m/s along nav-mesh paths to random room points (a new one on each
// arrival), one seeker walking the same way whose cone and circle radars update on
// alternate frames and who runs the victim test every other frame (catching off, so the
// load stays the same), and 20 coins each asking for the colliders within 1 m every frame.
// 3600 frames at 60 Hz after a two-second warm-up.
//
// Reported per frame: mean (the benchmark's time), p50, p99 and max in µs, heap calls, and
// the mean in linecast-equivalents (lc_eq: the frame over the cost of one 4.5 m radar ray
// through the maze, timed in the same run), which compares across machines. load_ms is
// reading, building and baking the level; stuck counts walkers that never got anywhere.
//
// HIDESEEK_MAZE="N,R" adds a size, for finding how far a frame budget reaches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "core/utils/LayerUtils.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/NavMeshAgent.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "support/AllocationCounter.h"
#include "support/Maze.h"
#include "units/UnitView.h"

namespace {
using Clock = std::chrono::steady_clock;
using TestSupport::MazeGrid;

constexpr int kWarmUpFrames = 120;
constexpr int kFrames = 3600;
constexpr float kWalkSpeed = 5;

// Walks its unit from room point to room point for as long as it lives.
class MazeWalker final : public Engine::Script {
  public:
    const MazeGrid* grid = nullptr;
    std::mt19937 rng;
    Engine::Ref<Game::UnitView> view;
    Engine::Vec3 start;
    bool moved = false;

  protected:
    void Start() override {
        Engine::NavMeshAgent& agent = *view->MeshAgent;
        agent.SetSpeed(kWalkSpeed);
        agent.SetAngularSpeed(300);
        agent.SetAcceleration(10000);
        start = GetTransform().Position();
        view->Walk();
        agent.SetDestination(grid->RoomPoint(rng));
    }
    void Update() override {
        Engine::NavMeshAgent& agent = *view->MeshAgent;
        if (!moved) moved = (GetTransform().Position() - start).SqrLength() > 1;
        if (!(agent.remainingDistance() > 0) && !agent.pathPending())
            agent.SetDestination(grid->RoomPoint(rng));
    }
};

// The seeker's victim test on every other frame; what it sees is counted, not caught.
class VictimTest final : public Engine::Script {
  public:
    Engine::Ref<Game::UnitView> view;
    int seen = 0;

  protected:
    void LateUpdate() override {
        if (Engine::Time::frameCount() % 2 == 0 && view->GetSeenVictim()) ++seen;
    }
};

class CoinProbe final : public Engine::Script {
  public:
    int touching = 0;

  protected:
    void Update() override {
        touching =
            Engine::Physics::OverlapSphereNonAlloc(GetTransform().Position(), 1, found_, kCapacity);
    }

  private:
    static constexpr int kCapacity = 16;
    Engine::Collider* found_[kCapacity] = {};
};

// Mean cost of one radar-like ray (4.5 m, just above the floor, every layer but the
// hiders') from random room points in random directions.
double LinecastSeconds(const MazeGrid& grid, std::mt19937& rng) {
    constexpr int kRays = 4096, kRounds = 8;
    std::uniform_real_distribution<float> angle(0, 6.2831853f);
    std::vector<std::pair<Engine::Vec3, Engine::Vec3>> rays;
    for (int i = 0; i < kRays; ++i) {
        Engine::Vec3 a = grid.RoomPoint(rng);
        a.y = 0.02f;
        const float t = angle(rng);
        rays.push_back({a, a + Engine::Vec3{std::sin(t), 0, std::cos(t)} * 4.5f});
    }
    const uint32_t mask = Utils::LayerUtils::GetRadarAllLayerMask();
    int hits = 0;
    const auto begin = Clock::now();
    for (int round = 0; round < kRounds; ++round)
        for (const auto& [a, b] : rays) {
            Engine::RaycastHit hit;
            hits += Engine::Physics::Linecast(a, b, hit, mask) ? 1 : 0;
        }
    const double s = std::chrono::duration<double>(Clock::now() - begin).count();
    benchmark::DoNotOptimize(hits);
    return s / (kRays * kRounds);
}

void BM_MazeFrame(benchmark::State& state) {
    const int hiders = int(state.range(0)), rooms = int(state.range(1));
    std::vector<double> frame(kFrames);
    size_t heap = 0, heapFrames = 0;
    int stuck = 0, seen = 0;
    double loadSeconds = 0, linecast = 0;
    for (auto _ : state) {
        auto maze = std::make_unique<TestSupport::MazeScenario>(
            TestSupport::MazeLayout{rooms, hiders, 20, 7});
        loadSeconds = maze->LoadSeconds();
        std::vector<MazeWalker*> walkers;
        uint32_t seed = 100;
        for (const auto& unit : maze->Units()) {
            auto* walker = unit->GetGameObject().AddComponent<MazeWalker>();
            walker->grid = &maze->Grid();
            walker->rng.seed(seed++);
            walker->view = unit;
            walkers.push_back(walker);
        }
        auto* eyes = maze->Units().front()->GetGameObject().AddComponent<VictimTest>();
        eyes->view = maze->Units().front();
        for (Engine::GameObject* root : maze->Scene().RootObjects())
            if (Engine::Transform* coins = root->GetTransform().Find("Coins"))
                for (Engine::Transform* coin : coins->Children())
                    coin->GetGameObject().AddComponent<CoinProbe>();

        Engine::Runtime::Run(kWarmUpFrames);
        for (int f = 0; f < kFrames; ++f) {
            const TestSupport::AllocationScope allocations;
            const auto begin = Clock::now();
            Engine::Runtime::Step();
            frame[size_t(f)] = std::chrono::duration<double>(Clock::now() - begin).count();
            heap += allocations.Count();
            heapFrames += allocations.Count() > 0 ? 1 : 0;
        }
        std::mt19937 rng(3);
        linecast = LinecastSeconds(maze->Grid(), rng);
        for (const MazeWalker* w : walkers)
            stuck += w->moved ? 0 : 1;
        seen = eyes->seen;
        double total = 0;
        for (double s : frame)
            total += s;
        state.SetIterationTime(total / kFrames);
        maze.reset();
    }
    std::vector<double> sorted = frame;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double s : frame)
        mean += s / kFrames;
    const auto us = [](double s) { return s * 1e6; };
    state.counters["p50_us"] = us(sorted[kFrames / 2]);
    state.counters["p99_us"] = us(sorted[kFrames * 99 / 100]);
    state.counters["max_us"] = us(sorted.back());
    state.counters["heap/frame"] = double(heap) / kFrames;
    state.counters["heap_frames"] = double(heapFrames);
    state.counters["lc_ns"] = linecast * 1e9;
    state.counters["lc_eq"] = mean / linecast;
    state.counters["load_ms"] = loadSeconds * 1e3;
    state.counters["stuck"] = stuck;
    state.counters["seen"] = seen;
}

// Reading, building and baking the level alone (the time the frame benchmark reports as
// load_ms), for profiling the load.
void BM_MazeLoad(benchmark::State& state) {
    const TestSupport::MazeLayout layout{int(state.range(1)), int(state.range(0)), 20, 7};
    double seconds = 0;
    for (auto _ : state) {
        TestSupport::MazeScenario maze(layout);
        seconds = maze.LoadSeconds();
        state.SetIterationTime(seconds);
    }
    state.counters["load_ms"] = seconds * 1e3;
}

void MazeSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"N", "R"});
    b->Args({10, 4})->Args({100, 8})->Args({1000, 16});
    if (const char* extra = std::getenv("HIDESEEK_MAZE")) {
        int n = 0, r = 0;
        if (std::sscanf(extra, "%d,%d", &n, &r) == 2 && n >= 0 && r > 0) b->Args({n, r});
    }
}
BENCHMARK(BM_MazeFrame)
    ->Apply(MazeSizes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MazeLoad)
    ->Apply(MazeSizes)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
