#include <benchmark/benchmark.h>

#include "engine/NavMesh.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"

using namespace Engine;

namespace {

void BM_NavBakeRooms20(benchmark::State& state) {
    Runtime::Reset();
    Scene& scene = SceneManager::CreateScene("Bench");
    const NavMeshBakeInput input = NavFixtures::Rooms20();
    for (auto _ : state)
        NavMesh::Bake(scene, input);
    Runtime::Reset();
}
BENCHMARK(BM_NavBakeRooms20)->Unit(benchmark::kMillisecond);

void BM_NavMoveAlongSurface(benchmark::State& state) {
    Runtime::Reset();
    NavMesh::Bake(SceneManager::CreateScene("Bench"), NavFixtures::Rooms20());
    float x = 2.0f;
    for (auto _ : state) {
        Vec3 p = NavMesh::MoveAlongSurface({x, 0, 2.5f}, {x + 0.05f, 0, 2.6f});
        benchmark::DoNotOptimize(p);
        x = x > 4.0f ? 2.0f : x + 0.01f;
    }
    Runtime::Reset();
}
BENCHMARK(BM_NavMoveAlongSurface);

}  // namespace
