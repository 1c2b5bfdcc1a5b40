#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

#include "core/utils/LayerUtils.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "game/radar/RadarTestSupport.h"
#include "support/Scenarios.h"
#include "world/CircleRadarView.h"
#include "world/RadarCore.h"
#include "world/RadarView.h"

using Engine::Vec2;
using Engine::Vec3;
using TestSupport::Scenario;

namespace {

enum class Kind { Cone, Circle };
enum class Obstacle { Block, Door };

// One radar of the scenario's seeker, seen from outside.
struct Probe {
    Engine::Transform* transform;
    std::function<std::shared_ptr<Engine::Mesh>()> mesh;
    std::function<uint64_t()> linecasts;
    std::function<bool()> isEven;
    Engine::GameObject* object;
};

Probe ProbeOf(const Scenario& s, Kind kind) {
    Game::UnitView& seeker = s.Seeker();
    if (kind == Kind::Cone) {
        Engine::Ref<Game::RadarView> r = seeker._radar;
        return {&r->GetTransform(), [r] { return r->RadarMesh(); },
                [r] { return r->LinecastCount(); }, [r] { return r->IsEven(); },
                &r->GetGameObject()};
    }
    Engine::Ref<Game::CircleRadarView> r = seeker._circleRadar;
    return {&r->GetTransform(), [r] { return r->RadarMesh(); }, [r] { return r->LinecastCount(); },
            [r] { return r->IsEven(); }, &r->GetGameObject()};
}

std::vector<Vec3> VerticesOf(const Engine::Mesh& m) {
    return {m.Vertices().begin(), m.Vertices().end()};
}
std::vector<Vec2> UvsOf(const Engine::Mesh& m) {
    return {m.Uv().begin(), m.Uv().end()};
}

void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
void ExpectNear(Vec2 a, Vec2 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

struct ShorteningCase {
    const char* name;
    Kind radar;
    Obstacle obstacle;
    float seekerHeading;
    Vec3 at;    // block centre, or door hinge
    Vec3 size;  // block size (doors keep theirs)
    std::vector<int> cut;
};
void PrintTo(const ShorteningCase& c, std::ostream* os) {
    *os << c.name;
}

class RadarShortening : public testing::TestWithParam<ShorteningCase> {};

// The drawn ray j ends where the segment from the apex to its full-length end first enters
// the obstacle, and its texture coordinate lies as far between the apex's and the full end's.
TEST_P(RadarShortening, CutsExactlyTheRaysThatReachTheObstacleAndTheirUvsFollow) {
    const ShorteningCase& c = GetParam();
    Scenario s;
    s.Seeker().SetRotation(c.seekerHeading);
    Probe probe = ProbeOf(s, c.radar);
    const std::vector<Vec3> full = VerticesOf(*probe.mesh());
    const std::vector<Vec2> fullUv = UvsOf(*probe.mesh());

    Engine::Collider* obstacle;
    if (c.obstacle == Obstacle::Block) {
        s.PlaceBlock(c.at, c.size);
        obstacle = s.Block().GetComponent<Engine::BoxCollider>();
    } else {
        s.Door().GetTransform().SetPosition(c.at);
        obstacle = s.Door().GetComponent<Engine::BoxCollider>();
    }
    s.OneRadarUpdate();

    const Engine::Mesh& mesh = *probe.mesh();
    ASSERT_EQ(mesh.VertexCount(), full.size());
    const Vec3 apex = probe.transform->Position();
    const Engine::Bounds box = obstacle->GetBounds();
    std::vector<int> cut;
    ExpectNear(mesh.Vertices()[0], full[0], 1e-6f, "apex");
    ExpectNear(mesh.Uv()[0], fullUv[0], 1e-6f, "apex uv");
    for (size_t j = 1; j < full.size(); ++j) {
        std::string ray = "ray " + std::to_string(j);
        auto t = RadarTest::EntryFraction(apex, probe.transform->TransformPoint(full[j]), box);
        if (!t) {
            EXPECT_EQ(mesh.Vertices()[j], full[j]) << ray;
            EXPECT_EQ(mesh.Uv()[j], fullUv[j]) << ray;
            continue;
        }
        cut.push_back(int(j));
        ExpectNear(mesh.Vertices()[j], full[j] * *t, 2e-3f, ray);
        ExpectNear(mesh.Uv()[j], fullUv[0] + (fullUv[j] - fullUv[0]) * *t, 2e-3f, ray + " uv");
    }
    EXPECT_EQ(cut, c.cut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadarShortening,
    testing::Values(
        ShorteningCase{"ConeWallOnTheLeft",
                       Kind::Cone,
                       Obstacle::Block,
                       0,
                       {-1.6f, 0.7f, 2.4f},
                       {3, 1.4f, 0.2f},
                       {1, 2, 3, 4}},
        ShorteningCase{"CircleWallOnTheLeft",
                       Kind::Circle,
                       Obstacle::Block,
                       0,
                       {-1.6f, 0.7f, 2.4f},
                       {3, 1.4f, 0.2f},
                       {10}},
        ShorteningCase{
            "ConeDoorAcrossTheMiddleRay", Kind::Cone, Obstacle::Door, 0, {-0.5f, 0, 3}, {}, {5}},
        ShorteningCase{
            "CircleDoorAhead", Kind::Circle, Obstacle::Door, 0, {-0.5f, 0, 2.5f}, {}, {1}},
        ShorteningCase{"ConeOfATurnedSeeker",
                       Kind::Cone,
                       Obstacle::Block,
                       90,
                       {2.4f, 0.7f, 1.6f},
                       {0.2f, 1.4f, 3},
                       {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

class RadarLifecycle : public testing::TestWithParam<Kind> {};

TEST_P(RadarLifecycle, ReturnsToFullLengthOneUpdateAfterTheWallLeavesAndThenRebuildsNothing) {
    Scenario s;
    Probe probe = ProbeOf(s, GetParam());
    const std::vector<Vec3> full = VerticesOf(*probe.mesh());
    const std::vector<Vec2> fullUv = UvsOf(*probe.mesh());
    s.PlaceBlock({0, 0.7f, 2.4f}, {8, 1.4f, 0.2f});
    s.OneRadarUpdate();
    ASSERT_NE(VerticesOf(*probe.mesh()), full);

    s.ParkBlock();
    s.OneRadarUpdate();
    EXPECT_EQ(VerticesOf(*probe.mesh()), full);
    EXPECT_EQ(UvsOf(*probe.mesh()), fullUv);

    // Full length again: the mesh is not sent again. The cone also stops casting; the circle
    // around the seeker keeps finding the seeker's own body in its sphere and goes on casting.
    const uint64_t version = probe.mesh()->Version();
    const uint64_t casts = probe.linecasts();
    s.Frames(8);
    EXPECT_EQ(probe.mesh()->Version(), version);
    if (GetParam() == Kind::Cone) {
        EXPECT_EQ(probe.linecasts(), casts);
    }
}

TEST_P(RadarLifecycle, WorksOnEveryOtherFrameByItsPhase) {
    Scenario s;
    Probe probe = ProbeOf(s, GetParam());
    s.PlaceBlock({0, 0.7f, 2.4f}, {8, 1.4f, 0.2f});
    const size_t rays = probe.mesh()->VertexCount() - 1;
    for (int i = 0; i < 6; ++i) {
        uint64_t before = probe.linecasts();
        s.Frames(1);
        bool odd = Engine::Time::frameCount() % 2 == 1;
        EXPECT_EQ(probe.linecasts() - before, odd == probe.isEven() ? rays : 0u)
            << "frame " << Engine::Time::frameCount() << ", even phase " << probe.isEven();
    }
}

TEST_P(RadarLifecycle, DisableAndEnableKeepTheShapeAndThePhase) {
    Scenario s;
    Probe probe = ProbeOf(s, GetParam());
    const std::vector<Vec3> full = VerticesOf(*probe.mesh());
    s.PlaceBlock({0, 0.7f, 2.4f}, {8, 1.4f, 0.2f});
    s.OneRadarUpdate();
    const std::shared_ptr<Engine::Mesh> mesh = probe.mesh();
    const std::vector<Vec3> shortened = VerticesOf(*mesh);
    const uint64_t version = mesh->Version();
    const bool phase = probe.isEven();
    const uint64_t casts = probe.linecasts();

    probe.object->SetActive(false);
    s.ParkBlock();
    s.Frames(4);
    probe.object->SetActive(true);
    EXPECT_EQ(probe.mesh(), mesh);
    EXPECT_EQ(mesh->Version(), version);
    EXPECT_EQ(VerticesOf(*mesh), shortened);
    EXPECT_EQ(probe.isEven(), phase);
    EXPECT_EQ(probe.linecasts(), casts) << "no update while disabled";

    s.OneRadarUpdate();
    EXPECT_EQ(VerticesOf(*mesh), full);
}

INSTANTIATE_TEST_SUITE_P(Radars, RadarLifecycle, testing::Values(Kind::Cone, Kind::Circle),
                         [](const auto& info) {
                             return info.param == Kind::Cone ? "Cone" : "Circle";
                         });

struct ScaledCase {
    const char* name;
    Kind radar;
    float wallAhead;    // world distance from the apex to the wall's near face
    float aheadLength;  // expected local length of the ray straight ahead
    bool casts;         // whether the update casts rays at all
};
void PrintTo(const ScaledCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaledRadar : public testing::TestWithParam<ScaledCase> {};

// A radar drawn at twice its size: the rays reach twice as far in the world, but a hit is
// measured against the local full length and the pre-test keeps its unscaled size.
TEST_P(ScaledRadar, MeasuresHitsAgainstTheLocalLengthWithAnUnscaledPreTest) {
    const ScaledCase& c = GetParam();
    Scenario s;
    Probe probe = ProbeOf(s, c.radar);
    probe.transform->SetLocalScale({2, 2, 2});
    const int ahead = c.radar == Kind::Cone ? 5 : 1;
    const Vec3 fullAhead = probe.mesh()->Vertices()[size_t(ahead)];
    const Vec3 apex = probe.transform->Position();
    s.PlaceBlock({apex.x, 0.7f, apex.z + c.wallAhead + 0.1f}, {1, 1.4f, 0.2f});
    const uint64_t casts = probe.linecasts();
    s.OneRadarUpdate();

    EXPECT_EQ(probe.linecasts() > casts, c.casts);
    ExpectNear(probe.mesh()->Vertices()[size_t(ahead)],
               fullAhead * (c.aheadLength / fullAhead.Length()), 2e-3f, "ray ahead");
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledRadar,
                         testing::Values(
                             // The cone's box is centred on the scaled middle but keeps half
                             // extents (4, 0, 2.25): it begins 2.25 ahead of the apex.
                             ScaledCase{"ConeWallBeforeTheUnscaledBox", Kind::Cone, 1, 4.5f, false},
                             ScaledCase{"ConeWallInsideTheLocalLength", Kind::Cone, 3, 3, true},
                             ScaledCase{"ConeWallBeyondTheLocalLength", Kind::Cone, 6, 4.5f, true},
                             ScaledCase{"CircleWallInsideTheLocalLength", Kind::Circle, 2, 2, true},
                             ScaledCase{"CircleWallBeyondTheLocalLength", Kind::Circle, 4, 3,
                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only hiders near: the pre-test finds nothing on the obstacle layers and no ray is cast.
TEST(RadarPreTest, CastsNoRayWithOnlyHidersNear) {
    Scenario s;
    s.Put("Hider", 0, 3);
    s.Put("Hider2", 2, 3.5f);
    Engine::GameObject* loose = Engine::GameObject::Create("LooseCircle", &s.Scene());
    loose->SetActive(false);
    // Out of reach of the seeker's body, which is on an obstacle layer.
    loose->GetTransform().SetPosition({3, 0.015f, 4.5f});
    auto* circle = loose->AddComponent<Game::CircleRadarView>();
    circle->_meshFilter = loose->AddComponent<Engine::MeshFilter>();
    circle->_meshRenderer = loose->AddComponent<Engine::MeshRenderer>();
    loose->SetActive(true);
    const std::vector<Vec3> circleFull = VerticesOf(*circle->RadarMesh());
    const Game::RadarView& cone = *s.Seeker()._radar;
    const std::vector<Vec3> coneFull = VerticesOf(*cone.RadarMesh());

    s.Frames(10);
    EXPECT_EQ(cone.LinecastCount(), 0u);
    EXPECT_EQ(circle->LinecastCount(), 0u);
    EXPECT_EQ(VerticesOf(*cone.RadarMesh()), coneFull);
    EXPECT_EQ(VerticesOf(*circle->RadarMesh()), circleFull);
    // The same hiders are seen all the same.
    EXPECT_NE(cone.GetSeenVictim(), nullptr);
    EXPECT_NE(circle->GetSeenVictim(), nullptr);
}

// A disc of 40 rays, more than one fan casts: a block across rays 32 and 33 and a hider on
// rays beyond them, each ray cut and seen as a lone linecast finds it.
TEST(RadarManyRays, CutsAndSeesAcrossFans) {
    Scenario s;
    Engine::GameObject* loose = Engine::GameObject::Create("LooseCircle", &s.Scene());
    loose->SetActive(false);
    const Vec3 centre{-5, 0.015f, -5};
    loose->GetTransform().SetPosition(centre);
    auto* circle = loose->AddComponent<Game::CircleRadarView>();
    circle->_meshFilter = loose->AddComponent<Engine::MeshFilter>();
    circle->_meshRenderer = loose->AddComponent<Engine::MeshRenderer>();
    circle->_segments = 40;
    loose->SetActive(true);
    const std::vector<Vec3> full = VerticesOf(*circle->RadarMesh());
    ASSERT_EQ(full.size(), 41u);

    // Ray j points at 9 (j - 1) degrees from +z toward +x.
    const auto along = [&](float degrees, float distance) {
        const float r = degrees * std::numbers::pi_v<float> / 180;
        return centre + Vec3{std::sin(r), 0, std::cos(r)} * distance;
    };
    const Vec3 block = along(283.5f, 2.2f);
    s.PlaceBlock({block.x, 0.7f, block.z}, {1, 1.4f, 1});
    const Vec3 hider = along(333, 2);
    s.Put("Hider", hider.x, hider.z);
    circle->UpdateMesh();

    const Engine::Mesh& mesh = *circle->RadarMesh();
    const Engine::Bounds box = s.Block().GetComponent<Engine::BoxCollider>()->GetBounds();
    std::vector<int> cut;
    for (size_t j = 1; j < full.size(); ++j) {
        const std::string ray = "ray " + std::to_string(j);
        auto t =
            RadarTest::EntryFraction(centre, loose->GetTransform().TransformPoint(full[j]), box);
        if (!t) {
            EXPECT_EQ(mesh.Vertices()[j], full[j]) << ray;
            continue;
        }
        cut.push_back(int(j));
        ExpectNear(mesh.Vertices()[j], full[j] * *t, 2e-3f, ray);
    }
    EXPECT_NE(std::find(cut.begin(), cut.end(), 32), cut.end()) << "the fixture: rays 32 and 33";
    EXPECT_NE(std::find(cut.begin(), cut.end(), 33), cut.end()) << "the fixture: rays 32 and 33";

    int firstThrough = 0;
    for (size_t j = 1; j < full.size() && !firstThrough; ++j)
        if (Engine::Physics::Linecast(centre,
                                      loose->GetTransform().TransformPoint(mesh.Vertices()[j]),
                                      Utils::LayerUtils::GetVictimLayerMask()))
            firstThrough = int(j);
    ASSERT_GT(firstThrough, cut.back()) << "the fixture: the hider stands beyond the block";
    EXPECT_EQ(circle->GetSeenVictim(), s.Unit("Hider")._capsuleCollider.Get());
}

// Cone layout: the far edge is straight and cut in eight; triangles run apex, then the vertex
// nearer -x, then the one nearer +x. Circle: ray 1 ahead, growing toward +x, closed.
TEST(RadarSetUp, BuildsTheFanAndTheDiscOnceFromTheirSizes) {
    Scenario s;
    const Engine::Mesh& cone = *s.Seeker()._radar->RadarMesh();
    ASSERT_EQ(cone.VertexCount(), 10u);
    for (int i = 1; i <= 9; ++i) {
        EXPECT_FLOAT_EQ(cone.Vertices()[i].x, -4 + (i - 1) * 1.0f);
        EXPECT_FLOAT_EQ(cone.Vertices()[i].z, 4.5f);
        EXPECT_FLOAT_EQ(cone.Uv()[i].x, (i - 1) * 0.125f);
        EXPECT_FLOAT_EQ(cone.Uv()[i].y, 1);
    }
    EXPECT_EQ(cone.Uv()[0], Vec2(0.5f, 0));
    std::vector<int> coneTriangles(cone.Triangles().begin(), cone.Triangles().end());
    EXPECT_EQ(coneTriangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5,
                                               0, 5, 6, 0, 6, 7, 0, 7, 8, 0, 8, 9}));
    EXPECT_GT(s.Seeker()._radar->GetTransform().Position().y, 0);
    EXPECT_LT(s.Seeker()._radar->GetTransform().Position().y, 0.05f);

    const Engine::Mesh& disc = *s.Seeker()._circleRadar->RadarMesh();
    ASSERT_EQ(disc.VertexCount(), 11u);
    EXPECT_NEAR(disc.Vertices()[1].z, 3, 1e-6f);
    EXPECT_NEAR(disc.Vertices()[1].x, 0, 1e-6f);
    EXPECT_GT(disc.Vertices()[2].x, 0) << "the ring turns toward +x";
    EXPECT_NEAR(disc.Vertices()[6].z, -3, 1e-5f);
    EXPECT_NEAR(disc.Uv()[6].y, 0, 1e-6f);
    EXPECT_EQ(disc.Uv()[0], Vec2(0.5f, 0.5f));
    std::vector<int> last(disc.Triangles().end() - 3, disc.Triangles().end());
    EXPECT_EQ(last, (std::vector<int>{0, 10, 1}));

    // Both draw translucently on the floor.
    for (const Engine::MeshRenderer* r :
         {&*s.Seeker()._radar->_meshRenderer, &*s.Seeker()._circleRadar->_meshRenderer}) {
        ASSERT_NE(r->SharedMaterial(), nullptr);
        EXPECT_EQ(r->SharedMaterial()->shader, Engine::ShaderKind::RadarFloor);
        EXPECT_TRUE(r->SharedMaterial()->transparent);
        EXPECT_EQ(r->DrawnMesh().get(), r == &*s.Seeker()._radar->_meshRenderer ? &cone : &disc);
    }
}

// A relative tolerance of one millionth whose floor is the smallest positive float, so a hit
// a hair's breadth from the apex still counts as a change from no hit.
TEST(RadarCore, ComparesDistancesWithinOneMillionth) {
    struct Case {
        float a, b;
        bool equal;
    } cases[] = {{4.5f, 4.5f, true},   {1000, 1000.0005f, true},
                 {1, 1.00001f, false}, {0, 1e-30f, false},
                 {0, 0, true},         {2.25f, 2.2500005f, true}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::RadarCore::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

}  // namespace
