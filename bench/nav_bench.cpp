/*
 * Times three navigation workloads on the Rooms20 fixture: baking the mesh, moving a point along
 * its surface, and whole frames with ten walking agents. Each benchmark resets the runtime first
 * and creates a scene of its own, and resets again at the end so that no scene or agent carries
 * over into the next.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/NavMesh.h"
#include "engine/NavMeshAgent.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/nav/NavFixtures.h"

using namespace Engine;

namespace {

void BM_NavBakeRooms20(benchmark::State& state) {
    Runtime::Reset();
    Scene& scene = SceneManager::CreateScene("Bench");
    // Built once outside the loop, so that the time is the bake's alone; every iteration bakes
    // into the same scene.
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
        // The start sweeps from 2 to just past 4 in steps of 0.01 and then jumps back, so that
        // successive calls differ.
        x = x > 4.0f ? 2.0f : x + 0.01f;
    }
    Runtime::Reset();
}
BENCHMARK(BM_NavMoveAlongSurface);

// One frame of 10 agents walking between rooms: the crowd update and the write-back to
// their transforms (the rest of the frame is nearly empty here).
void BM_NavCrowd10Agents(benchmark::State& state) {
    Runtime::Reset();
    Scene& scene = SceneManager::CreateScene("Bench");
    NavMesh::Bake(scene, NavFixtures::Rooms20());
    const Vec3 spots[] = {{2.5f, 0, 2.5f},  {17.5f, 0, 17.5f}, {2.5f, 0, 17.5f}, {17.5f, 0, 2.5f},
                          {7.5f, 0, 12.5f}, {12.5f, 0, 7.5f},  {7.5f, 0, 2.5f},  {12.5f, 0, 17.5f}};
    constexpr int kSpots = 8;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        GameObject* go = GameObject::Create("agent", &scene);
        go->GetTransform().SetPosition(spots[i % kSpots]);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetSpeed(5);
        a->SetAngularSpeed(300);
        a->SetAcceleration(10000);
        // Three spots further on, wrapping round: agent 6 starts at spot 6 and heads for spot 1.
        // Agents 8 and 9 share the starts and goals of agents 0 and 1.
        a->SetDestination(spots[(i + 3) % kSpots]);
        agents.push_back(a);
    }
    int next = 0;
    for (auto _ : state) {
        Runtime::Step();
        // Arrived agents take the next spot from one shared counter, which keeps the crowd
        // walking. An agent whose path is still pending is left alone, whatever its remaining
        // distance reads.
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() <= 0 && !a->pathPending())
                a->SetDestination(spots[next++ % kSpots]);
    }
    Runtime::Reset();
}
BENCHMARK(BM_NavCrowd10Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
