#include <cmath>
#include <functional>
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "physics/ColliderBody.h"
#include "physics/PhysicsSystem.h"
#include "physics/Touching.h"

namespace PhysicsTest {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using Queries = PhysicsFixture;

// A sphere collider walking about: where it is and its step per frame.
struct Wanderer {
    SphereCollider* sphere;
    Vec3 at, velocity;
};

// A sphere query's shape, for answers made by testing every collider.
WorldShape SphereProbe(Vec3 center, float radius) {
    WorldShape probe;
    probe.kind = WorldShape::Kind::Sphere;
    probe.center = center;
    probe.radius = radius;
    return probe;
}

// Names of the colliders within `radius` of `at` on layer 0, in the query's order.
std::vector<std::string> NamesWithin(Vec3 at, float radius) {
    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere(at, radius, 1u))
        names.push_back(c->Name());
    return names;
}

// A change of the world and what a query asked every frame finds after it.
struct FrameChange {
    const char* what;
    std::function<void()> apply;
    std::vector<std::string> expected;
};

// Each change in turn, the query answering as expected on the frame of the change and on
// the two after it.
template <class Query>
void ExpectEachChange(std::span<const FrameChange> changes, Query query) {
    for (const FrameChange& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(query(), c.expected) << "frame " << frame;
            Runtime::Step();
        }
    }
}

TEST_F(Queries, LinecastReportsTheNearerOfTwoBoxesWithDistancePointAndNormal) {
    // Far box created first, so creation order cannot explain the answer.
    BoxCollider* far = Box("far", {6, 0, 0}, {1, 1, 1});
    BoxCollider* near = Box("near", {3, 0, 0}, {1, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {10, 0, 0}, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.transform, &near->GetTransform());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    ExpectNear(hit.point, {2.5f, 0, 0});
    ExpectNear(hit.normal, {-1, 0, 0});

    ASSERT_TRUE(Physics::Linecast({10, 0.2f, 0}, {0, 0.2f, 0}, hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    ExpectNear(hit.normal, {1, 0, 0});

    // A segment that stops short of the first face finds nothing; one ending exactly on it does.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {2.49f, 0, 0}, hit));
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {2.5f, 0, 0}, hit));
    // Passing beside both boxes.
    EXPECT_FALSE(Physics::Linecast({0, 1.5f, 0}, {10, 1.5f, 0}));
}

TEST_F(Queries, RaycastNormalisesItsDirectionAndHonoursMaxDistance) {
    Box("wall", {0, 0, 5}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.5f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST_F(Queries, LayerMaskSelectsByTheObjectsLayerAndSeesLayerChanges) {
    Box("default", {2, 0, 0}, {1, 1, 1}, 0);
    BoxCollider* victim = Box("victim", {1, 0, 0}, {0.5f, 1, 1}, 8);
    const uint32_t victimMask = 1u << 8;
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}), "victim");
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}, ~victimMask), "default");
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}, victimMask), "victim");
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}, 1u << 3), "none");
    EXPECT_TRUE(Physics::CheckSphere({1, 0, 0}, 0.1f, victimMask));
    EXPECT_FALSE(Physics::CheckSphere({1, 0, 0}, 0.1f, ~victimMask));

    // A unit that dies moves to the default layer: the next queries see it there.
    victim->GetGameObject().SetLayer(0);
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}, victimMask), "none");
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}, ~victimMask), "victim");
    EXPECT_FALSE(Physics::CheckSphere({1, 0, 0}, 0.1f, victimMask));
    // Layer 31 is the sign bit of the backend's filter group.
    victim->GetGameObject().SetLayer(31);
    EXPECT_EQ(HitName({0, 0, 0}, {5, 0, 0}, 1u << 31), "victim");
}

struct TriggerCase {
    QueryTriggerInteraction query;
    bool globalHitsTriggers;
    const char* expected;
};
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << "query " << int(c.query) << " global " << c.globalHitsTriggers;
}
class TriggerTreatment : public PhysicsFixture,
                         public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTreatment, DecidesWhetherTriggersAreFound) {
    const TriggerCase& c = GetParam();
    Box("trigger", {2, 0, 0}, {1, 1, 1})->SetTrigger(true);
    Box("wall", {4, 0, 0}, {1, 1, 1});
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    EXPECT_EQ(HitName({0, 0, 0}, {10, 0, 0}, Physics::AllLayers, c.query), c.expected);
    bool findsTrigger = std::string(c.expected) == "trigger";
    EXPECT_EQ(Physics::CheckSphere({2, 0, 0}, 0.2f, Physics::AllLayers, c.query), findsTrigger);
    EXPECT_EQ(Physics::OverlapSphere({2, 0, 0}, 0.2f, Physics::AllLayers, c.query).size(),
              findsTrigger ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerTreatment,
    ::testing::Values(TriggerCase{QueryTriggerInteraction::Ignore, true, "wall"},
                      TriggerCase{QueryTriggerInteraction::Collide, false, "trigger"},
                      TriggerCase{QueryTriggerInteraction::UseGlobal, true, "trigger"},
                      TriggerCase{QueryTriggerInteraction::UseGlobal, false, "wall"}));

TEST_F(Queries, GlobalTriggerSettingDefaultsToTrueAndResets) {
    EXPECT_TRUE(Physics::QueriesHitTriggers());
    Physics::SetQueriesHitTriggers(false);
    Runtime::Reset();
    EXPECT_TRUE(Physics::QueriesHitTriggers());
}

TEST_F(Queries, RayStartingInsideOrOnAColliderDoesNotReportIt) {
    // A seeker's radar starts inside its own capsule; a door line starts on its own box's face.
    Unit("self", {0, 0, 0});
    Sphere("ball", {0, 1, 3}, 1);
    Box("wall", {0, 1, 6}, {4, 4, 0.5f});
    EXPECT_EQ(HitName({0, 1, 0}, {0, 1, 10}), "ball");
    EXPECT_EQ(HitName({0, 1, 3}, {0, 1, 10}), "wall");     // from inside the sphere
    EXPECT_EQ(HitName({0, 1, 6}, {0, 1, 10}), "none");     // from inside the wall
    EXPECT_EQ(HitName({0, 1, 5.75f}, {0, 1, 0}), "ball");  // from the wall's face, backwards

    BoxCollider* door = Box("door", {10, 1, 0}, {2, 2, 0.1f});
    CapsuleCollider* pusher = Unit("pusher", {10.3f, 0, 0});
    EXPECT_EQ(HitName({9, 1, 0}, {11, 1, 0}), "pusher");
    EXPECT_EQ(HitName({11, 1, 0}, {9, 1, 0}), "pusher");
    // Rotated door: its ends come from the transform and still lie on its faces.
    pusher->GetTransform().SetPosition({20, 0, 0});
    door->GetTransform().SetRotation(Quaternion::Euler(0, 37, 0));
    Transform& t = door->GetTransform();
    EXPECT_EQ(HitName(t.TransformPoint({-1, 0, 0}), t.TransformPoint({1, 0, 0})), "none");
}

TEST_F(Queries, MovedTransformsAndParentsAreSeenByTheNextQuery) {
    GameObject* parent = GameObject::Create("parent");
    BoxCollider* box = Box("box", {3, 0, 0}, {1, 1, 1});
    box->GetTransform().SetParent(&parent->GetTransform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {10, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);

    Runtime::Step();  // the frame end rebuilds the broadphase tree; moves must still show
    box->GetTransform().SetPosition({5, 0, 0});
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {10, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    parent->GetTransform().SetPosition({0, 0, 4});  // box now at (5, 0, 4)
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {10, 0, 0}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 4}, {10, 0, 4}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);

    // Parent turned by 90 degrees and scaled 2: local +x (5) becomes world -z (10), and the
    // box is twice as big.
    parent->GetTransform().SetPosition({0, 0, 0});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {30, 0, 0}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, -30}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    ExpectNear(hit.transform->Position(), {0, 0, -10});
    Bounds b = box->GetBounds();
    ExpectNear(b.center, {0, 0, -10});
    ExpectNear(b.extents, {1, 1, 1});

    // A size change is seen too: local x now spans 3, which the parent turns onto world z.
    box->SetSize({3, 1, 1});
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, -30}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);

    // Moves after the turn keep it turned and scaled, for the parent and for the box; a
    // centre off the origin turns with them.
    parent->GetTransform().SetPosition({3, 0, 0});
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, -30}));
    ASSERT_TRUE(Physics::Linecast({3, 0, 0}, {3, 0, -30}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    box->SetCenter({0, 0, 1});  // local +z, which the parent turns onto world +x: 2 m
    box->GetTransform().SetLocalPosition({4, 0, 0});
    ASSERT_TRUE(Physics::Linecast({5, 0, 0}, {5, 0, -30}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_FALSE(Physics::Linecast({3, 0, 0}, {3, 0, -30}));
    ExpectNear(box->GetBounds().center, {5, 0, -8});
}

TEST_F(Queries, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    BoxCollider* box = Box("box", {2, 0, 0}, {1, 1, 1});
    const Vec3 a{0, 0, 0}, b{5, 0, 0};
    box->SetEnabled(false);
    EXPECT_EQ(HitName(a, b), "none");
    EXPECT_FALSE(Physics::CheckSphere({2, 0, 0}, 0.1f));
    box->SetEnabled(true);
    EXPECT_EQ(HitName(a, b), "box");

    // A moved-while-disabled collider comes back where its transform is now.
    box->GetGameObject().SetActive(false);
    EXPECT_EQ(HitName(a, b), "none");
    box->GetTransform().SetPosition({2, 3, 0});
    box->GetGameObject().SetActive(true);
    EXPECT_EQ(HitName(a, b), "none");
    EXPECT_EQ(HitName({0, 3, 0}, {5, 3, 0}), "box");

    // Destroy is deferred, but the collider is gone for queries at once and after the frame.
    GameObject::Destroy(&box->GetGameObject());
    EXPECT_EQ(HitName({0, 3, 0}, {5, 3, 0}), "none");
    Runtime::Step();
    EXPECT_EQ(HitName({0, 3, 0}, {5, 3, 0}), "none");
    EXPECT_EQ(Runtime::Get<PhysicsSystem>().ColliderCount(), 0u);

    // Removing only the component.
    BoxCollider* other = Box("other", {2, 0, 0}, {1, 1, 1});
    GameObject::Destroy(other);
    Runtime::Step();
    EXPECT_EQ(HitName(a, b), "none");
    EXPECT_EQ(Runtime::Get<PhysicsSystem>().ColliderCount(), 0u);
}

TEST_F(Queries, CollidersOfEveryLoadedSceneTakePartUntilTheirSceneGoes) {
    Scene& shell = SceneManager::CreateScene("shell");
    Scene& level = SceneManager::CreateScene("level");
    GameObject* a = GameObject::Create("shellBox", &shell);
    a->AddComponent<BoxCollider>();
    GameObject* b = GameObject::Create("levelBox", &level);
    b->GetTransform().SetPosition({0, 0, 3});
    b->AddComponent<BoxCollider>();
    EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 5}), "shellBox");
    EXPECT_EQ(HitName({0, 0, 5}, {0, 0, -5}), "levelBox");
    Runtime::Reset();
    EXPECT_EQ(Runtime::Get<PhysicsSystem>().ColliderCount(), 0u);
    EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 5}), "none");
}

TEST_F(Queries, CheckBoxWithAFlatRotatedBox) {
    // The radar's pre-test: a box of height 0 turned with the unit.
    Box("crate", {0, 0.5f, 3}, {1, 1, 1});
    const Vec3 half{0.25f, 0, 2.75f};  // long along local z
    const Vec3 center{0, 0.5f, 0};
    EXPECT_FALSE(Physics::CheckBox(center, half, Quaternion::Euler(0, 90, 0)));  // along x
    EXPECT_TRUE(Physics::CheckBox(center, half, Quaternion::Euler(0, 0, 0)));    // z up to 2.75
    EXPECT_TRUE(Physics::CheckBox(center, half, Quaternion::Euler(0, 5, 0)));
    EXPECT_FALSE(Physics::CheckBox(center, half, Quaternion::Euler(0, 20, 0)));
    EXPECT_FALSE(Physics::CheckBox(center, half, Quaternion::Euler(0, 45, 0)));
    // Above and below the crate the flat box misses; on its top face it touches.
    EXPECT_FALSE(Physics::CheckBox({0, 1.2f, 0}, half, {}));
    EXPECT_FALSE(Physics::CheckBox({0, -0.2f, 0}, half, {}));
    EXPECT_TRUE(Physics::CheckBox({0, 1.0f, 0}, half, {}));
    // Layer mask.
    EXPECT_FALSE(Physics::CheckBox(center, half, {}, 1u << 8));

    // A flat box as a collider: a rug.
    Box("rug", {5, 0, 0}, {2, 0, 2}, 0, Quaternion::Euler(0, 45, 0));
    EXPECT_TRUE(Physics::CheckSphere({5, 0.1f, 0}, 0.15f));
    EXPECT_FALSE(Physics::CheckSphere({5, 0.2f, 0}, 0.15f));
    EXPECT_TRUE(Physics::CheckSphere({5 + 1.3f, 0, 0}, 0.05f));      // inside the turned corner
    EXPECT_FALSE(Physics::CheckSphere({5 + 1.3f, 0, 1.3f}, 0.05f));  // outside it
    EXPECT_EQ(HitName({5.2f, 1, 0.1f}, {5.2f, -1, 0.1f}), "rug");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({5.2f, 1, 0.1f}, {5.2f, -1, 0.1f}, hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
}

// Separating-axis reference for two boxes, independent of the backend.
bool BoxesOverlap(Vec3 ca, Vec3 ha, Quaternion qa, Vec3 cb, Vec3 hb, Quaternion qb, float slack) {
    Vec3 a[3] = {qa * Vec3{1, 0, 0}, qa * Vec3{0, 1, 0}, qa * Vec3{0, 0, 1}};
    Vec3 b[3] = {qb * Vec3{1, 0, 0}, qb * Vec3{0, 1, 0}, qb * Vec3{0, 0, 1}};
    float hA[3] = {ha.x, ha.y, ha.z}, hB[3] = {hb.x, hb.y, hb.z};
    Vec3 d = cb - ca;
    std::vector<Vec3> axes(a, a + 3);
    axes.insert(axes.end(), b, b + 3);
    for (auto& u : a)
        for (auto& v : b)
            axes.push_back(Vec3::Cross(u, v));
    for (Vec3 axis : axes) {
        if (axis.SqrLength() < 1e-8f) continue;
        axis = axis.Normalized();
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i)
            ra += hA[i] * std::abs(Vec3::Dot(a[i], axis));
        for (int i = 0; i < 3; ++i)
            rb += hB[i] * std::abs(Vec3::Dot(b[i], axis));
        if (std::abs(Vec3::Dot(d, axis)) > ra + rb + slack) return false;
    }
    return true;
}

TEST_F(Queries, CheckBoxAgreesWithSeparatingAxesOnRandomFlatAndSolidBoxes) {
    // Seeded layouts; cases within 1 cm of touching are skipped as ambiguous.
    uint32_t seed = 12345;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    int checked = 0, overlapping = 0;
    for (int i = 0; i < 400; ++i) {
        Runtime::Reset();
        Vec3 cb{rnd(-2, 2), rnd(-1, 1), rnd(-2, 2)};
        Vec3 hb{rnd(0.1f, 1.5f), rnd(0.1f, 1.0f), rnd(0.1f, 1.5f)};
        Quaternion qb = Quaternion::Euler(rnd(0, 40), rnd(0, 360), 0);
        Box("wall", cb, hb * 2, 0, qb);
        Vec3 ca{rnd(-2, 2), rnd(-1, 1), rnd(-2, 2)};
        Vec3 ha{rnd(0.1f, 2), i % 2 ? 0.0f : rnd(0.05f, 1), rnd(0.1f, 3)};
        Quaternion qa = Quaternion::Euler(0, rnd(0, 360), 0);
        bool loose = BoxesOverlap(ca, ha, qa, cb, hb, qb, 0.01f);
        bool tight = BoxesOverlap(ca, ha, qa, cb, hb, qb, -0.01f);
        if (loose != tight) continue;
        ++checked;
        overlapping += tight;
        EXPECT_EQ(Physics::CheckBox(ca, ha, qa), tight) << "case " << i;
    }
    EXPECT_GT(checked, 300);
    EXPECT_GT(overlapping, 50);
    EXPECT_LT(overlapping, checked - 50);
}

// Distance from a capsule's core segment to a box, by dense sampling of the segment.
float SampledSegmentBoxDistance(Vec3 a, Vec3 b, Vec3 c, Vec3 h, Quaternion q) {
    const Quaternion inv = q.Inverse();
    float best = 1e30f;
    for (int i = 0; i <= 4000; ++i) {
        const Vec3 p = inv * (Vec3::Lerp(a, b, float(i) / 4000) - c);
        const Vec3 out{std::max(0.0f, std::abs(p.x) - h.x), std::max(0.0f, std::abs(p.y) - h.y),
                       std::max(0.0f, std::abs(p.z) - h.z)};
        best = std::min(best, out.Length());
    }
    return best;
}

TEST_F(Queries, CheckBoxAgainstTiltedCapsulesAgreesWithTheDistanceToTheirCore) {
    uint32_t seed = 777;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    int checked = 0, touching = 0;
    for (int i = 0; i < 300; ++i) {
        Runtime::Reset();
        GameObject* go = GameObject::Create("capsule");
        go->GetTransform().SetPosition({rnd(-2, 2), rnd(-1, 1), rnd(-2, 2)});
        go->GetTransform().SetRotation(Quaternion::Euler(rnd(0, 90), rnd(0, 360), rnd(0, 90)));
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(rnd(0.1f, 0.6f));
        capsule->SetHeight(capsule->Radius() * 2 + rnd(0, 3));
        const Vec3 axis = go->GetTransform().TransformDirection({0, 1, 0});
        const float half = capsule->Height() * 0.5f - capsule->Radius();
        const Vec3 centre = go->GetTransform().Position();
        const Vec3 c{rnd(-2, 2), rnd(-1, 1), rnd(-2, 2)};
        const Vec3 h{rnd(0.1f, 1.5f), i % 3 ? rnd(0.05f, 1) : 0.0f, rnd(0.1f, 1.5f)};
        const Quaternion q = Quaternion::Euler(rnd(0, 30), rnd(0, 360), 0);
        const float d =
            SampledSegmentBoxDistance(centre - axis * half, centre + axis * half, c, h, q) -
            capsule->Radius();
        if (std::abs(d) < 0.01f) continue;  // too close to call by sampling
        ++checked;
        touching += d < 0;
        EXPECT_EQ(Physics::CheckBox(c, h, q), d < 0) << "case " << i << ", gap " << d;
    }
    EXPECT_GT(checked, 250);
    EXPECT_GT(touching, 40);
    EXPECT_LT(touching, checked - 40);
}

TEST_F(Queries, MovesOfEverySizeAreSeenExactlyAndSmallOnesSpareTheTree) {
    BoxCollider* box = Box("box", {3, 0, 0}, {1, 1, 1});
    Runtime::Step();  // the frame it came in is over: from now on it moves
    PhysicsSystem& system = Runtime::Get<PhysicsSystem>();
    float x = 3;
    bool first = true;  // the first move changes trees
    for (float step : {0.05f, 0.05f, 2.0f, -0.1f, 0.01f, -3.0f, 0.3f}) {
        x += step;
        box->GetTransform().SetPosition({x, 0, 0});
        const uint64_t updates = system.TreeUpdates();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Linecast({-5, 0, 0}, {10, 0, 0}, hit)) << "at " << x;
        EXPECT_NEAR(hit.distance, x - 0.5f + 5, 1e-5f) << "at " << x;
        EXPECT_TRUE(Physics::CheckSphere({x + 0.55f, 0, 0}, 0.06f));
        EXPECT_FALSE(Physics::CheckSphere({x + 0.6f, 0, 0}, 0.05f));
        if (std::abs(step) <= 0.1f && !first) {
            EXPECT_EQ(system.TreeUpdates(), updates) << "a move of " << step;
        }
        first = false;
    }
    EXPECT_EQ(system.MovingCount(), 1u);
}

// Rays cast within the box of the overlap query before them reuse its candidates; whatever
// changed in between (a move, a collider that came, went or changed layer) is still seen.
TEST_F(Queries, RaysAfterAnOverlapQuerySeeEveryChangeSinceIt) {
    BoxCollider* wall = Box("wall", {0, 0, 3}, {4, 2, 0.2f});
    BoxCollider* near = Box("near", {0, 0, 1.5f}, {1, 2, 0.2f});
    Runtime::Step();  // both settled: further changes are moves
    const Vec3 a{0, 0, 0}, b{0, 0, 4};
    struct Change {
        const char* what;
        std::function<void()> apply;
        const char* hit;
    } changes[] = {
        {"nothing", [] {}, "near"},
        {"the near one moves away",
         [&] {
             near->GetTransform().SetPosition({6, 0, 1.5f});
         },
         "wall"},
        {"it comes back",
         [&] {
             near->GetTransform().SetPosition({0, 0, 1.5f});
         },
         "near"},
        {"it is disabled", [&] { near->SetEnabled(false); }, "wall"},
        {"it is enabled", [&] { near->SetEnabled(true); }, "near"},
        {"it leaves the layer", [&] { near->GetGameObject().SetLayer(3); }, "wall"},
        {"the wall grows past the near one",
         [&] {
             near->GetGameObject().SetLayer(0);
             wall->SetSize({4, 2, 3.2f});
         },
         "wall"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Physics::CheckBox({0, 0, 2}, {2.5f, 1, 2.5f}, {}, 1u));
        c.apply();
        EXPECT_EQ(HitName(a, b, 1u), c.hit);
        EXPECT_EQ(HitName(a, b, 1u), c.hit) << "a second ray in the same region";
    }
}

// Box queries about two places in turn, more than once in a frame, a ray after each: each
// ray finds what it finds alone, also after a collider comes in front of one wall.
TEST_F(Queries, RaysAfterQueriesAboutTwoPlacesInTurnSeeWhatIsThere) {
    Box("a", {0, 0, 3}, {4, 2, 0.2f});
    Box("b", {10, 0, 3}, {4, 2, 0.2f});
    SphereCollider* comer = Sphere("comer", {0, 0, -20}, 0.3f);
    Runtime::Step();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) comer->GetTransform().SetPosition({0, 0, 1.5f});
        for (int turn = 0; turn < 4; ++turn) {
            const float x = turn % 2 == 0 ? 0 : 10;
            ASSERT_TRUE(Physics::CheckBox({x, 0, 2}, {2.5f, 1, 2.5f}, {}, 1u));
            const char* expected = x == 10 ? "b" : round == 0 ? "a" : "comer";
            EXPECT_EQ(HitName({x, 0, 0}, {x, 0, 4}, 1u), expected) << "turn " << turn;
        }
        Runtime::Step();
    }
}

TEST_F(Queries, CheckSphereAgainstEachShape) {
    Unit("unit", {0, 0, 0});  // capsule x,z = 0, y 0..2, radius 0.5
    Sphere("ball", {10, 0, 0}, 1);
    Box("box", {20, 0, 0}, {2, 2, 2}, 0, Quaternion::Euler(0, 45, 0));
    struct {
        Vec3 center;
        float radius;
        bool expected;
    } cases[] = {
        {{0.8f, 1, 0}, 0.29f, false},      {{0.8f, 1, 0}, 0.31f, true},  // side of the capsule
        {{0, 2.3f, 0}, 0.29f, false},      {{0, 2.3f, 0}, 0.31f, true},  // top cap
        {{0.5f, 2.3f, 0}, 0.2f, false},                                  // beside the cap's rim
        {{11.5f, 0, 0}, 0.49f, false},     {{11.5f, 0, 0}, 0.51f, true},
        {{21.35f, 0, 0}, 0.05f, true},  // the turned corner reaches x 21.41
        {{21.35f, 0, 0.5f}, 0.05f, false}, {{21.5f, 0, 0}, 0.05f, false},
        {{20, 0, 0}, 0.0f, true},  // a point inside
        {{5, 0, 0}, 1.0f, false},
    };
    for (auto& c : cases)
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius), c.expected)
            << c.center.x << "," << c.center.y << "," << c.center.z << " r " << c.radius;
}

// The same query asked frame after frame (a coin's) sees every change of the colliders
// that do not move, as much as a new query would.
TEST_F(Queries, AQueryAskedEveryFrameSeesEveryChangeOfStillColliders) {
    BoxCollider* wall = Box("wall", {1, 0, 0}, {0.5f, 2, 4});
    Runtime::Step();
    BoxCollider* added = nullptr;
    const FrameChange changes[] = {
        {"nothing", [] {}, {"wall"}},
        {"a wall comes",
         [&] {
             added = Box("added", {-1, 0, 0}, {0.5f, 2, 4});
         },
         {"wall", "added"}},
        {"it is resized away from the query",
         [&] {
             added->SetSize({0.5f, 2, 0.5f});
             added->SetCenter({0, 0, 3});
         },
         {"wall"}},
        {"it is resized back", [&] { added->SetCenter({}); }, {"wall", "added"}},
        {"the first is disabled", [&] { wall->SetEnabled(false); }, {"added"}},
        {"it is enabled", [&] { wall->SetEnabled(true); }, {"wall", "added"}},
        {"it leaves the layer", [&] { wall->GetGameObject().SetLayer(4); }, {"added"}},
        {"it is moved away",
         [&] {
             wall->GetGameObject().SetLayer(0);
             wall->GetTransform().SetPosition({3, 0, 0});
         },
         {"added"}},
        {"it is destroyed", [&] { GameObject::Destroy(&added->GetGameObject()); }, {}},
    };
    ExpectEachChange(changes, [] { return NamesWithin({0, 0, 0}, 1); });
}

// Colliders wandering about (small steps, long strides, turns back) are found by every
// query exactly as a test of each one finds them, whatever the trees did to keep up.
TEST_F(Queries, WanderingCollidersAreFoundWhereverTheyGo) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-20, 20), step(-0.2f, 0.2f), unit(0, 1);
    std::vector<Wanderer> walkers;
    for (int i = 0; i < 80; ++i) {
        const Vec3 at{place(rng), 0, place(rng)};
        walkers.push_back({Sphere("s" + std::to_string(i), at, 0.3f + 0.2f * unit(rng)),
                           at,
                           {step(rng), 0, step(rng)}});
    }
    for (int i = 0; i < 30; ++i)
        Box("wall" + std::to_string(i), {place(rng), 0, place(rng)}, {2, 2, 0.5f});
    Runtime::Step();
    for (int frame = 0; frame < 300; ++frame) {
        for (Wanderer& w : walkers) {
            if (unit(rng) < 0.05f) w.velocity = {step(rng), 0, step(rng)};
            if (unit(rng) < 0.01f) w.velocity = w.velocity * 20;  // a long stride
            w.at = w.at + w.velocity;
            w.sphere->GetTransform().SetPosition(w.at);
        }
        for (int q = 0; q < 4; ++q) {
            const Vec3 c{place(rng), 0, place(rng)};
            const float r = 0.5f + 2 * unit(rng);
            std::vector<Collider*> expected;
            for (const Wanderer& w : walkers)
                if ((w.at - c).Length() <= r + w.sphere->Radius()) expected.push_back(w.sphere);
            std::vector<Collider*> found;
            for (Collider* hit : Physics::OverlapSphere(c, r))
                if (dynamic_cast<SphereCollider*>(hit)) found.push_back(hit);
            ASSERT_EQ(found, expected) << "frame " << frame << " query " << q;
        }
        Runtime::Step();
    }
}

// A moving collider's tree box reaches ahead along its last move and is kept while the
// shape stays inside it, turns included: probes around the shape on every frame of a walk
// that speeds up, turns back, turns round and strides find it exactly where it is.
TEST_F(Queries, AMovingColliderIsFoundAroundItsShapeAfterEveryMove) {
    BoxCollider* box = Box("box", {0, 0, 0}, {2, 1, 0.4f});
    Runtime::Step();
    struct Leg {
        const char* what;
        int frames;
        Vec3 step;
        float yaw;  // degrees per frame
    } legs[] = {
        {"walks on", 20, {0.1f, 0, 0}, 0},
        {"speeds up", 10, {0.3f, 0, 0}, 0},
        {"turns back", 8, {-0.1f, 0, 0}, 0},
        {"goes sideways, turning", 10, {0, 0, 0.15f}, 3},
        {"turns on the spot (its box grows)", 6, {}, 10},
        {"creeps", 30, {0.004f, 0, -0.003f}, 0.5f},
        {"strides", 3, {3, 0, 2}, 0},
        {"climbs", 5, {0, 0.2f, 0}, 0},
    };
    Vec3 at{};
    float heading = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.what);
        for (int frame = 0; frame < leg.frames; ++frame) {
            at = at + leg.step;
            heading += leg.yaw;
            box->GetTransform().SetPosition(at);
            box->GetTransform().SetRotation(Quaternion::Euler(0, heading, 0));
            const WorldShape shape = ColliderBody::Describe(*box);
            for (int k = 0; k < 16; ++k) {
                const float a = 0.3926991f * float(k);
                const Vec3 out{std::cos(a), k % 3 == 0 ? 0.4f : 0.0f, std::sin(a)};
                for (float reach : {0.3f, 0.55f, 0.98f, 1.02f, 1.3f}) {
                    const WorldShape probe = SphereProbe(at + out * reach, 0.05f);
                    ASSERT_EQ(Physics::CheckSphere(probe.center, probe.radius),
                              Touching(probe, shape))
                        << "frame " << frame << " probe " << k << " at " << reach;
                }
            }
            Runtime::Step();
        }
    }
}

// The same query asked frame after frame sees every change of the moving colliders too:
// small moves inside their tree boxes, leaving, coming, going, and more changes elsewhere
// between two frames than are remembered.
TEST_F(Queries, AQueryAskedEveryFrameSeesEveryChangeOfMovingColliders) {
    Box("wall", {0, 0, 1}, {4, 2, 0.2f});
    SphereCollider* near = Sphere("near", {0.5f, 0, 0}, 0.3f);
    SphereCollider* far = Sphere("far", {100, 0, 0}, 0.3f);
    Runtime::Step();
    near->GetTransform().SetPosition({0.6f, 0, 0});  // both move from now on
    far->GetTransform().SetPosition({101, 0, 0});
    // Each of these makes the far one leave its tree box, far from the query.
    const auto farChanges = [&](int count) {
        for (int k = 0; k < count; ++k) {
            far->GetTransform().SetPosition({100.0f + float(k % 2) * 10, 0, 0});
            Physics::CheckSphere({200, 0, 0}, 0.1f);
        }
    };
    SphereCollider* comer = nullptr;
    const FrameChange changes[] = {
        {"nothing", [] {}, {"wall", "near"}},
        {"a small move",
         [&] {
             near->GetTransform().SetPosition({0.62f, 0, 0});
         },
         {"wall", "near"}},
        {"it is disabled", [&] { near->SetEnabled(false); }, {"wall"}},
        {"it is enabled", [&] { near->SetEnabled(true); }, {"wall", "near"}},
        {"it steps out",
         [&] {
             near->GetTransform().SetPosition({1.31f, 0, 0});
         },
         {"wall"}},
        {"it steps back",
         [&] {
             near->GetTransform().SetPosition({1.29f, 0, 0});
         },
         {"wall", "near"}},
        {"it is destroyed", [&] { GameObject::Destroy(&near->GetGameObject()); }, {"wall"}},
        {"one comes and moves in a stride",
         [&] {
             comer = Sphere("comer", {0, 0, -50}, 0.3f);
             Runtime::Step();
             comer->GetTransform().SetPosition({0, 0, -0.5f});
         },
         {"wall", "comer"}},
        {"it leaves amid far changes",
         [&] {
             farChanges(3);
             comer->GetTransform().SetPosition({0, 0, -5});
             farChanges(3);
         },
         {"wall"}},
        {"it comes back, then much changes far away",
         [&] {
             comer->GetTransform().SetPosition({0, 0, -0.5f});
             farChanges(300);
         },
         {"wall", "comer"}},
    };
    ExpectEachChange(changes, [] { return NamesWithin({0, 0, 0}, 1); });
}

// Queries asked from the same places every frame (coins) against colliders that wander
// through them, stop, are switched off and on, and against bursts of many far changes
// between two frames: each answer is what testing every collider finds.
TEST_F(Queries, QueriesAskedEveryFrameFollowWanderingColliders) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-4, 4), step(-0.15f, 0.15f), unit(0, 1);
    std::vector<Wanderer> walkers;
    for (int i = 0; i < 12; ++i) {
        const Vec3 at{place(rng), 0, place(rng)};
        walkers.push_back(
            {Sphere("s" + std::to_string(i), at, 0.4f), at, {step(rng), 0, step(rng)}});
    }
    Box("wall", {0, 0, 2}, {6, 2, 0.2f});
    SphereCollider* far = Sphere("far", {100, 0, 0}, 0.5f);
    Runtime::Step();
    const Vec3 points[] = {{0, 0, 0}, {2, 0, -1}, {-2.5f, 0, 2.5f}};
    const auto expected = [&](Vec3 c) {
        std::vector<Collider*> out;
        const WorldShape probe = SphereProbe(c, 1);
        for (const Wanderer& w : walkers)
            if (w.sphere->Enabled() && Touching(probe, ColliderBody::Describe(*w.sphere)))
                out.push_back(w.sphere);
        return out;
    };
    for (int frame = 0; frame < 200; ++frame) {
        for (Wanderer& w : walkers) {
            if (unit(rng) < 0.05f) w.velocity = {step(rng), 0, step(rng)};
            if (unit(rng) < 0.02f) w.velocity = {};  // stops
            if (unit(rng) < 0.01f) w.sphere->SetEnabled(!w.sphere->Enabled());
            w.at = w.at + w.velocity;
            if (std::abs(w.at.x) > 5 || std::abs(w.at.z) > 5) w.velocity = w.velocity * -1;
            w.sphere->GetTransform().SetPosition(w.at);
        }
        if (frame % 50 == 25) {
            // More changes than are remembered between one frame's queries and the next.
            for (int k = 0; k < 300; ++k) {
                far->GetTransform().SetPosition({100.0f + float(k % 2) * 10, 0, 0});
                Physics::CheckSphere({200, 0, 0}, 0.1f);
            }
        }
        for (Vec3 c : points) {
            std::vector<Collider*> found;
            for (Collider* hit : Physics::OverlapSphere(c, 1))
                if (dynamic_cast<SphereCollider*>(hit)) found.push_back(hit);
            ASSERT_EQ(found, expected(c)) << "frame " << frame << " at " << c.x << "," << c.z;
        }
        Runtime::Step();
    }
}

// Many places asked every frame (a large level's coins), so that several share a pair of
// places to keep their candidates in, and every few frames other places taking theirs, among
// still colliders that change size, layer, trigger setting and state, and moving ones
// wandering through: each answer is what testing every collider finds.
TEST_F(Queries, ManyPlacesAskedEveryFrameAreEachAnsweredExactly) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> place(-12, 12), step(-0.2f, 0.2f), unit(0, 1);
    std::vector<Collider*> all;  // in creation order
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 40; ++i) {
        boxes.push_back(Box("b" + std::to_string(i), {place(rng), 0, place(rng)},
                            {0.5f + unit(rng), 1, 0.5f + unit(rng)}));
        all.push_back(boxes.back());
    }
    std::vector<Wanderer> walkers;
    for (int i = 0; i < 40; ++i) {
        const Vec3 at{place(rng), 0, place(rng)};
        walkers.push_back(
            {Sphere("s" + std::to_string(i), at, 0.4f), at, {step(rng), 0, step(rng)}});
        all.push_back(walkers.back().sphere);
    }
    Runtime::Step();
    std::vector<Vec3> points;
    const auto expected = [&](Vec3 c, bool triggers) {
        const WorldShape probe = SphereProbe(c, 0.7f);
        std::vector<Collider*> out;
        for (Collider* k : all)
            if (k->Enabled() && k->GetGameObject().Layer() == 0 && (triggers || !k->IsTrigger()) &&
                Touching(probe, ColliderBody::Describe(*k)))
                out.push_back(k);
        return out;
    };
    for (int frame = 0; frame < 48; ++frame) {
        if (frame % 8 == 0) {
            const float shift = 0.37f * float(frame / 8);
            points.clear();
            for (int x = 0; x < 12; ++x)
                for (int z = 0; z < 12; ++z)
                    points.push_back({-12 + shift + 2 * float(x), 0, -12 + shift + 2 * float(z)});
        }
        for (Wanderer& w : walkers) {
            if (unit(rng) < 0.05f) w.velocity = {step(rng), 0, step(rng)};
            w.at = w.at + w.velocity;
            w.sphere->GetTransform().SetPosition(w.at);
        }
        if (frame % 3 == 1) {
            BoxCollider* b = boxes[size_t(unit(rng) * 39.99f)];
            switch (frame % 4) {
                case 0:
                    b->SetSize({0.5f + unit(rng), 1, 0.5f + unit(rng)});
                    break;
                case 1:
                    b->SetEnabled(!b->Enabled());
                    break;
                case 2:
                    b->GetGameObject().SetLayer(b->GetGameObject().Layer() == 0 ? 4 : 0);
                    break;
                case 3:
                    b->SetTrigger(!b->IsTrigger());
                    break;
            }
        }
        for (Vec3 c : points) {
            // The same place asked twice, taking triggers and leaving them out.
            for (bool triggers : {true, false}) {
                const auto q =
                    triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
                ASSERT_EQ(Physics::OverlapSphere(c, 0.7f, 1u, q), expected(c, triggers))
                    << "frame " << frame << " at " << c.x << "," << c.z << " triggers " << triggers;
            }
        }
        Runtime::Step();
    }
}

// A box query that moves a little every frame (a radar's) among still colliders that come,
// go and change size: each answer is what testing every collider finds.
TEST_F(Queries, ABoxQueryMovingAmongChangingStillCollidersSeesEachChange) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-6, 6), unit(0, 1);
    std::vector<BoxCollider*> walls;
    const auto addWall = [&](Vec3 at) {
        walls.push_back(Box("w" + std::to_string(walls.size()), at, {0.5f + unit(rng), 2, 0.3f}));
    };
    for (int i = 0; i < 30; ++i)
        addWall({place(rng), 0, place(rng)});
    Runtime::Step();
    Vec3 at{};
    float heading = 0;
    const Vec3 half{1.5f, 0.5f, 0.8f};
    const auto probe = [&] {
        WorldShape box;
        box.kind = WorldShape::Kind::Box;
        box.center = at;
        box.SetRotation(Quaternion::Euler(0, heading, 0));
        box.halfExtents = half;
        return box;
    };
    const auto touches = [&](BoxCollider* wall) {
        return wall->Enabled() && Touching(probe(), ColliderBody::Describe(*wall));
    };
    for (int frame = 0; frame < 400; ++frame) {
        const float t = 0.02f * float(frame);
        at = at + Vec3{0.12f * std::sin(t), 0, 0.12f * std::cos(1.3f * t)};
        heading += 2;
        // Now and then a change where the query is, after it went further than a step.
        if (frame % 25 == 24) {
            BoxCollider* some = walls[size_t(unit(rng) * float(walls.size() - 1))];
            BoxCollider* touched = nullptr;
            for (BoxCollider* wall : walls)
                if (touches(wall)) touched = wall;
            switch (frame / 25 % 4) {
                case 0:
                    addWall(at + Vec3{0.5f, 0, 0});
                    break;
                case 1:
                    (touched ? touched : some)->SetEnabled(false);
                    break;
                case 2:
                    some->SetSize({3, 2, 3});
                    break;
                default:
                    some->GetTransform().SetPosition(at);
                    break;
            }
        }
        bool expected = false;
        for (BoxCollider* wall : walls)
            expected = expected || touches(wall);
        ASSERT_EQ(Physics::CheckBox(at, half, Quaternion::Euler(0, heading, 0)), expected)
            << "frame " << frame;
        Runtime::Step();
    }
}

TEST_F(Queries, OverlapSphereListsTouchingCollidersInCreationOrder) {
    // Created in an order unrelated to position and tree layout.
    auto* c = Unit("c", {1, 0, 0}, 8);
    auto* a = Unit("a", {-1, 0, 0}, 8);
    Unit("farAway", {5, 0, 0}, 8);
    auto* b = Unit("b", {0, 0, 1.2f}, 8);
    Unit("otherLayer", {0, 0, -1}, 0);
    std::vector<Collider*> all = Physics::OverlapSphere({0, 1, 0}, 0.8f, 1u << 8);
    EXPECT_EQ(all, (std::vector<Collider*>{c, a, b}));

    Collider* results[2] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 0.8f, results, 2, 1u << 8), 2);
    EXPECT_EQ(results[0], c);
    EXPECT_EQ(results[1], a);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 1, 0}, 0.8f, results, 0, 1u << 8), 0);

    // Re-enabling does not change a collider's place in the order.
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 0.8f, 1u << 8), all);
    EXPECT_TRUE(Physics::OverlapSphere({0, 1, 0}, 0.8f, 1u << 3).empty());
}

// A probe asked every frame into a list shorter than its answer (a coin's), among colliders
// that come near, step out and back, switch off, change layer and go: each frame's list is
// the answer's first colliders in creation order.
TEST_F(Queries, AProbeAskedEveryFrameIntoAShortListSeesEveryChange) {
    Collider* results[2] = {};
    const auto probe = [&] {
        std::vector<std::string> names;
        const int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, results, 2, 1u);
        for (int i = 0; i < n; ++i)
            names.push_back(results[i]->Name());
        return names;
    };
    EXPECT_TRUE(probe().empty()) << "asked before any collider came";
    BoxCollider* wall = Box("wall", {0, 0, 50}, {2, 2, 0.2f});
    SphereCollider* first = Sphere("first", {50, 0, 0}, 0.3f);
    SphereCollider* second = Sphere("second", {-50, 0, 0}, 0.3f);
    Runtime::Step();
    for (Collider* c : std::initializer_list<Collider*>{wall, first, second})
        c->GetTransform().SetPosition(c->GetTransform().Position() * 1.1f);  // moving from now on
    const auto at = [](Collider* c, Vec3 p) { c->GetTransform().SetPosition(p); };
    const FrameChange changes[] = {
        {"nothing near", [] {}, {}},
        {"the second comes",
         [&] {
             at(second, {0.5f, 0, 0});
         },
         {"second"}},
        {"the first comes too",
         [&] {
             at(first, {-0.5f, 0, 0});
         },
         {"first", "second"}},
        {"the wall comes: the list is full",
         [&] {
             at(wall, {0, 0, -1});
         },
         {"wall", "first"}},
        {"the first steps out",
         [&] {
             at(first, {-1.31f, 0, 0});
         },
         {"wall", "second"}},
        {"it steps back",
         [&] {
             at(first, {-1.29f, 0, 0});
         },
         {"wall", "first"}},
        {"the wall is disabled", [&] { wall->SetEnabled(false); }, {"first", "second"}},
        {"the first leaves the layer", [&] { first->GetGameObject().SetLayer(2); }, {"second"}},
        {"the wall is enabled", [&] { wall->SetEnabled(true); }, {"wall", "second"}},
        {"the second is destroyed",
         [&] { GameObject::Destroy(&second->GetGameObject()); },
         {"wall"}},
    };
    ExpectEachChange(changes, probe);
    // A place with a still collider near and no moving one.
    Box("post", {10, 0, 0.5f}, {0.2f, 2, 0.2f});
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(Physics::OverlapSphereNonAlloc({10, 0, 0}, 1, results, 2, 1u), 1)
            << "frame " << frame;
        EXPECT_EQ(results[0]->Name(), "post");
        Runtime::Step();
    }
}

struct CapsuleRay {
    const char* name;
    Vec3 start, end;
    float distance;
};
void PrintTo(const CapsuleRay& c, std::ostream* os) {
    *os << c.name;
}
class CapsuleRays : public PhysicsFixture, public ::testing::WithParamInterface<CapsuleRay> {};

TEST_P(CapsuleRays, HitDistanceWithinOneCentimetre) {
    // Radius 0.5, height 2: core segment from y 0.5 to 1.5 above the feet at the origin.
    Unit("unit", {0, 0, 0});
    const CapsuleRay& c = GetParam();
    RaycastHit hit;
    if (c.distance < 0) {
        EXPECT_FALSE(Physics::Linecast(c.start, c.end, hit));
        return;
    }
    ASSERT_TRUE(Physics::Linecast(c.start, c.end, hit));
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    // The reported point lies on the surface and the normal points out of it.
    Vec3 core{0, std::fmin(1.5f, std::fmax(0.5f, hit.point.y)), 0};
    EXPECT_NEAR(Vec3::Distance(hit.point, core), 0.5f, 0.01f);
    EXPECT_GT(Vec3::Dot(hit.normal, hit.point - core), 0.49f);
}

const float kDiag = 3.0f - 0.5f;  // along a horizontal diagonal, the side is 0.5 from the axis
INSTANTIATE_TEST_SUITE_P(
    Cases, CapsuleRays,
    ::testing::Values(
        CapsuleRay{"side", {-3, 1, 0}, {3, 1, 0}, 2.5f},
        CapsuleRay{"sideDiagonal", {3 / 1.41421356f, 1.2f, 3 / 1.41421356f}, {0, 1.2f, 0}, kDiag},
        CapsuleRay{"topCap", {0, 5, 0}, {0, 0, 0}, 3.0f},
        CapsuleRay{"bottomCap", {0, -2, 0}, {0, 1, 0}, 2.0f},
        // Off-centre onto the top cap: enters at height 1.5 + sqrt(0.25 - 0.09).
        CapsuleRay{"capOffCentre", {0.3f, 4, 0}, {0.3f, 0, 0}, 4 - (1.5f + 0.4f)},
        // Slanted at 45 degrees, aimed at the cap's centre from above.
        CapsuleRay{"capSlanted", {-2, 3.5f, 0}, {0, 1.5f, 0}, 2 * 1.41421356f - 0.5f},
        CapsuleRay{"grazingMiss", {-3, 1, 0.51f}, {3, 1, 0.51f}, -1},
        CapsuleRay{"overTheTop", {-3, 2.01f, 0}, {3, 2.01f, 0}, -1},
        CapsuleRay{"shortOfIt", {-3, 1, 0}, {-0.6f, 1, 0}, -1}));

TEST_F(Queries, CapsuleFollowsItsAxisRotationAndScale) {
    CapsuleCollider* cap = Unit("lying", {0, 0, 0});
    cap->SetDirection(CapsuleCollider::Axis::X);  // lies along x at height 1, from x -1 to 1
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({0.9f, 3, 0}, {0.9f, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3 - (1 + std::sqrt(0.25f - 0.16f)), 0.01f);
    EXPECT_FALSE(Physics::Linecast({1.1f, 3, 0}, {1.1f, 0, 0}));

    cap->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));  // now along z
    EXPECT_FALSE(Physics::Linecast({0.9f, 3, 0}, {0.9f, 0, 0}));
    EXPECT_TRUE(Physics::Linecast({0, 3, 0.9f}, {0, 0, 0.9f}));

    // Scale 2 on the axis and 3 across: length 4, radius 1.5; the centre moves to height 3.
    cap->GetTransform().SetRotation({});
    cap->GetTransform().SetLocalScale({2, 3, 1});
    ASSERT_TRUE(Physics::Linecast({-5, 3, 0}, {0, 3, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 0.01f);
    ASSERT_TRUE(Physics::Linecast({0, 10, 0}, {0, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 10 - 4.5f, 0.01f);
    Bounds b = cap->GetBounds();
    ExpectNear(b.center, {0, 3, 0});
    ExpectNear(b.extents, {2, 1.5f, 1.5f});
}

TEST_F(Queries, InstantiatedCopiesCarryTheirCollidersSettings) {
    BoxCollider* box = Box("template", {0, 0, 0}, {2, 0.5f, 1});
    box->SetCenter({0, 1, 0});
    box->SetTrigger(true);
    GameObject* copy = GameObject::Instantiate(box->GetGameObject());
    copy->GetTransform().SetPosition({5, 0, 0});
    auto* copied = copy->GetComponent<BoxCollider>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Size(), (Vec3{2, 0.5f, 1}));
    EXPECT_EQ(copied->Center(), (Vec3{0, 1, 0}));
    EXPECT_TRUE(copied->IsTrigger());
    EXPECT_EQ(HitName({5, 5, 0}, {5, -5, 0}), "template");  // the copy keeps the name
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast({5, 5, 0}, {5, -5, 0}, hit));
    EXPECT_EQ(hit.collider, copied);
    EXPECT_NEAR(hit.distance, 3.75f, 1e-5f);
}

}  // namespace
}  // namespace PhysicsTest
