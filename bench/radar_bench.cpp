// Vision radars in the scenario room: one working-frame update of the seeker's cone and
// circle with nothing near, with a wall standing in reach (rays cast, no rebuild) and with a
// wall moving in reach (rays cast and the mesh rebuilt every time); and the victim queries.

#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/Scenarios.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

// The scenario levels are shared with the tests and compiled the same way there.
#include "support/Scenarios.cpp"

namespace {

enum Wall { kNoWall, kStaticWall, kMovingWall };

const Engine::Vec3 kWallNear{-1.6f, 0.7f, 2.4f};
const Engine::Vec3 kWallNearer{-1.6f, 0.7f, 1.9f};

template <class Radar>
void RunUpdate(benchmark::State& state, Radar& radar, TestSupport::Scenario& s) {
    const Wall wall = Wall(state.range(0));
    if (wall != kNoWall) s.PlaceBlock(kWallNear, {8, 1.4f, 0.2f});
    Engine::Transform& block = s.Block().GetTransform();
    radar.UpdateMesh();
    radar.UpdateMesh();
    const uint64_t casts = radar.LinecastCount();
    bool flip = false;
    for (auto _ : state) {
        if (wall == kMovingWall) block.SetPosition((flip = !flip) ? kWallNearer : kWallNear);
        radar.UpdateMesh();
    }
    state.counters["rays/update"] =
        double(radar.LinecastCount() - casts) / double(state.iterations());
}

void BM_ConeUpdate(benchmark::State& state) {
    TestSupport::Scenario s;
    s.Put("Hider", 0, 3);  // hiders never count as obstacles
    RunUpdate(state, *s.Seeker()._radar, s);
}
BENCHMARK(BM_ConeUpdate)->ArgName("wall")->Arg(kNoWall)->Arg(kStaticWall)->Arg(kMovingWall);

// The circle around a seeker always finds the seeker's own body in its sphere, so it casts
// even with nothing else near; a loose circle shows the cost when nothing is near at all.
void BM_CircleUpdate(benchmark::State& state) {
    TestSupport::Scenario s;
    s.Put("Hider", 0, -2);
    RunUpdate(state, *s.Seeker()._circleRadar, s);
}
BENCHMARK(BM_CircleUpdate)->ArgName("wall")->Arg(kNoWall)->Arg(kStaticWall)->Arg(kMovingWall);

void BM_LooseCircleUpdateNothingNear(benchmark::State& state) {
    TestSupport::Scenario s;
    Engine::GameObject* loose = Engine::GameObject::Create("LooseCircle", &s.Scene());
    loose->SetActive(false);
    loose->GetTransform().SetPosition({4, 0.015f, 4});
    auto* circle = loose->AddComponent<Game::CircleRadarView>();
    circle->_meshFilter = loose->AddComponent<Engine::MeshFilter>();
    circle->_meshRenderer = loose->AddComponent<Engine::MeshRenderer>();
    loose->SetActive(true);
    for (auto _ : state)
        circle->UpdateMesh();
}
BENCHMARK(BM_LooseCircleUpdateNothingNear);

// A hider on the cone's middle ray: the box pre-test, then rays 3, 4 and 5.
void BM_ConeSeenVictim(benchmark::State& state) {
    TestSupport::Scenario s;
    s.Put("Hider", 0, 3.5f);
    const Game::RadarView& cone = *s.Seeker()._radar;
    for (auto _ : state)
        benchmark::DoNotOptimize(cone.GetSeenVictim());
    if (!cone.GetSeenVictim()) state.SkipWithError("the hider is not seen");
}
BENCHMARK(BM_ConeSeenVictim);

// The unit view's query with the hider behind the seeker: the cone's pre-test fails, then
// the circle's rays find it on ray 6.
void BM_UnitSeenVictimByTheCircle(benchmark::State& state) {
    TestSupport::Scenario s;
    s.Put("Hider", 0, -2);
    const Game::UnitView& seeker = s.Seeker();
    for (auto _ : state)
        benchmark::DoNotOptimize(seeker.GetSeenVictim());
    if (!seeker.GetSeenVictim()) state.SkipWithError("the hider is not seen");
}
BENCHMARK(BM_UnitSeenVictimByTheCircle);

// Nobody in view: the cone's box and the circle's sphere both come back empty.
void BM_UnitSeenVictimNobody(benchmark::State& state) {
    TestSupport::Scenario s;
    const Game::UnitView& seeker = s.Seeker();
    for (auto _ : state)
        benchmark::DoNotOptimize(seeker.GetSeenVictim());
}
BENCHMARK(BM_UnitSeenVictimNobody);

}  // namespace
