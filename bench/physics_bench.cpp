// Physics queries against a level-like layout of about 100 colliders: a 20 x 20 m maze of
// 5 x 5 rooms (floor, outer walls, inner walls with door gaps), doors, units and coins.

#include <benchmark/benchmark.h>

#include <cmath>
#include <span>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/SphereCollider.h"

using namespace Engine;

namespace {

constexpr int kVictimLayer = 8;
constexpr uint32_t kVictimMask = 1u << kVictimLayer;
constexpr uint32_t kObstacleMask = ~kVictimMask;

struct Level {
    std::vector<Transform*> units;
    int colliders = 0;
};

BoxCollider* Wall(Level& level, Vec3 center, Vec3 size, float yaw = 0) {
    GameObject* go = GameObject::Create("wall");
    go->GetTransform().SetPosition(center);
    go->GetTransform().SetRotation(Quaternion::Euler(0, yaw, 0));
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    ++level.colliders;
    return box;
}

Level BuildLevel() {
    Runtime::Reset();
    SceneManager::CreateScene("BenchLevel");
    Level level;
    Wall(level, {10, -0.1f, 10}, {20, 0.2f, 20});  // floor
    for (int side = 0; side < 2; ++side) {
        float at = side * 20.0f;
        Wall(level, {at, 1, 10}, {0.2f, 2, 20});
        Wall(level, {10, 1, at}, {20, 2, 0.2f});
    }
    // Inner walls every 4 m; each room side has a 1.2 m door gap in its middle.
    for (int line = 1; line < 5; ++line) {
        float at = line * 4.0f;
        for (int room = 0; room < 4; ++room) {
            float from = room * 4.0f;
            for (float piece : {from + 0.7f, from + 3.3f}) {
                Wall(level, {at, 1, piece}, {0.2f, 2, 1.4f});
                Wall(level, {piece, 1, at}, {1.4f, 2, 0.2f});
            }
        }
    }
    for (int d = 0; d < 8; ++d) {  // door leaves standing in some of the gaps
        float at = (1 + d % 4) * 4.0f;
        float gap = 2.0f + 4.0f * (d / 4);
        Wall(level, d % 2 ? Vec3{at, 1, gap} : Vec3{gap, 1, at}, {1.2f, 2, 0.1f}, d % 2 ? 90 : 0);
    }
    for (int u = 0; u < 8; ++u) {
        GameObject* go = GameObject::Create("unit");
        go->SetLayer(u < 2 ? 0 : kVictimLayer);  // two seekers, six hiders
        go->GetTransform().SetPosition({2.0f + 4.0f * (u % 5), 0, 2.0f + 4.0f * (u / 5) + 0.7f});
        auto* body = go->AddComponent<CapsuleCollider>();
        body->SetCenter({0, 1, 0});
        body->SetRadius(0.4f);
        body->SetHeight(2);
        level.units.push_back(&go->GetTransform());
        ++level.colliders;
    }
    for (int c = 0; level.colliders < 100; ++c) {
        GameObject* go = GameObject::Create("coin");
        go->GetTransform().SetPosition({1.0f + 1.3f * float(c % 14), 0.5f, 1.0f + 4.0f * (c / 14)});
        auto* coin = go->AddComponent<SphereCollider>();
        coin->SetRadius(0.3f);
        coin->SetTrigger(true);
        ++level.colliders;
    }
    Runtime::Step();  // the level has loaded and one frame has run
    return level;
}

// The nine ray ends of a vision cone 2.5 wide and 4.5 deep, facing `yaw`.
void ConeRays(Vec3 apex, float yaw, Vec3 (&ends)[9]) {
    Quaternion q = Quaternion::Euler(0, yaw, 0);
    for (int i = 0; i < 9; ++i)
        ends[i] = apex + q * Vec3{-2.5f + 0.625f * float(i), 0, 4.5f};
}

void Finish(benchmark::State& state, const Level& level, long hits) {
    state.counters["colliders"] = level.colliders;
    state.counters["hitRate"] = benchmark::Counter(double(hits) / double(state.iterations()));
    Runtime::Reset();
}

void BM_PhysicsLinecast(benchmark::State& state) {
    Level level = BuildLevel();
    Vec3 apex = level.units[0]->Position() + Vec3{0, 0.5f, 0};
    Vec3 ends[9];
    ConeRays(apex, 30, ends);
    long hits = 0;
    int i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        hits += Physics::Linecast(apex, ends[i], hit, kObstacleMask);
        i = i == 8 ? 0 : i + 1;
    }
    Finish(state, level, hits);
}
BENCHMARK(BM_PhysicsLinecast);

void BM_PhysicsCheckBoxFlat(benchmark::State& state) {
    Level level = BuildLevel();
    Transform& seeker = *level.units[0];
    long hits = 0;
    float yaw = 0;
    for (auto _ : state) {
        Quaternion q = Quaternion::Euler(0, yaw, 0);
        Vec3 center = seeker.Position() + Vec3{0, 0.5f, 0} + q * Vec3{0, 0, 2.25f};
        hits += Physics::CheckBox(center, {2.5f, 0, 2.25f}, q, kVictimMask);
        yaw = yaw >= 350 ? 0 : yaw + 10;
    }
    Finish(state, level, hits);
}
BENCHMARK(BM_PhysicsCheckBoxFlat);

void BM_PhysicsCheckSphere(benchmark::State& state) {
    Level level = BuildLevel();
    Vec3 center = level.units[1]->Position() + Vec3{0, 0.5f, 0};
    long hits = 0;
    for (auto _ : state)
        hits += Physics::CheckSphere(center, 3, kObstacleMask);
    Finish(state, level, hits);
}
BENCHMARK(BM_PhysicsCheckSphere);

void BM_PhysicsOverlapSphereNonAlloc(benchmark::State& state) {
    Level level = BuildLevel();
    Collider* results[8];
    long hits = 0;
    int u = 2;
    for (auto _ : state) {
        hits += Physics::OverlapSphereNonAlloc(
            level.units[u]->Position(), 0.4f + float(state.range(0)), results, 8, kVictimMask);
        u = u == 7 ? 2 : u + 1;
    }
    Finish(state, level, hits);
}
BENCHMARK(BM_PhysicsOverlapSphereNonAlloc)->Arg(0)->Arg(3);

// One frame of vision work: every unit has moved, then each of the two seekers runs its
// flat box pre-test and casts its nine rays with `cast(apex, ends)`, which returns the hits
// (the resync of the moved colliders included).
template <class Cast>
void RadarFrames(benchmark::State& state, Cast cast) {
    Level level = BuildLevel();
    long hits = 0;
    int frame = 0;
    for (auto _ : state) {
        float wobble = 0.01f * float(frame % 50);
        for (size_t u = 0; u < level.units.size(); ++u)
            level.units[u]->SetPosition(
                {2.0f + 4.0f * float(u % 5) + wobble, 0, 2.7f + 4.0f * float(u / 5)});
        for (int s = 0; s < 2; ++s) {
            float yaw = float((frame * 7 + s * 90) % 360);
            Vec3 apex = level.units[s]->Position() + Vec3{0, 0.5f, 0};
            Quaternion q = Quaternion::Euler(0, yaw, 0);
            hits +=
                Physics::CheckBox(apex + q * Vec3{0, 0, 2.25f}, {2.5f, 0, 2.25f}, q, kObstacleMask);
            Vec3 ends[9];
            ConeRays(apex, yaw, ends);
            hits += cast(apex, std::span<const Vec3>(ends));
        }
        ++frame;
    }
    Finish(state, level, hits);
}

// The rays one linecast at a time.
void BM_PhysicsRadarFrame(benchmark::State& state) {
    RaycastHit hit;
    RadarFrames(state, [&](Vec3 apex, std::span<const Vec3> ends) {
        long hits = 0;
        for (Vec3 end : ends)
            hits += Physics::Linecast(apex, end, hit, kObstacleMask);
        return hits;
    });
}
BENCHMARK(BM_PhysicsRadarFrame);

// The rays as one fan (Physics::Linecasts), as the radars cast them: the answers are the
// linecasts' own.
void BM_PhysicsRadarFan(benchmark::State& state) {
    RaycastHit found[9];
    RadarFrames(state, [&](Vec3 apex, std::span<const Vec3> ends) {
        return long(Physics::Linecasts(apex, ends, found, kObstacleMask));
    });
}
BENCHMARK(BM_PhysicsRadarFan);

}  // namespace
