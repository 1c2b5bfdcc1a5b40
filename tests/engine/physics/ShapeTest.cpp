#include <cstring>

#include "PhysicsFixture.h"
#include "physics/ColliderBody.h"

namespace PhysicsTest {
namespace {

using Shapes = PhysicsFixture;

bool SameBits(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && std::memcmp(&a.center, &b.center, sizeof a.center) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
           std::memcmp(a.axes, b.axes, sizeof a.axes) == 0 &&
           std::memcmp(&a.halfExtents, &b.halfExtents, sizeof a.halfExtents) == 0 &&
           std::memcmp(&a.radius, &b.radius, sizeof a.radius) == 0 &&
           std::memcmp(&a.halfSegment, &b.halfSegment, sizeof a.halfSegment) == 0 &&
           a.axis == b.axis;
}

// Axes made from a transform's own rotation and scale skip the skew test: over many turns
// and scales (a collapsed axis among them) the shape is what the test would have made.
TEST_F(Shapes, OwnAxesGiveTheShapeTheSkewTestWouldGive) {
    GameObject* go = GameObject::Create("c");
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2);
    Transform& t = go->GetTransform();
    t.SetPosition({1, 2, 3});
    const Vec3 scales[] = {{1, 1, 1}, {2, 0.5f, 3}, {-1, 1, 1}, {1e-3f, 1e4f, 1}, {0, 1, 1}};
    for (const Vec3 scale : scales)
        for (int step = 0; step < 72; ++step) {
            t.SetLocalScale(scale);
            t.SetLocalEulerAngles({step * 7.3f, step * 5.0f, step * 11.1f});
            WorldShape skipped, tested;
            ColliderBody::Shape(*capsule, t.LocalToWorld(), true, skipped);
            ColliderBody::Shape(*capsule, t.LocalToWorld(), false, tested);
            EXPECT_TRUE(SameBits(skipped, tested)) << step;
        }
}

}  // namespace
}  // namespace PhysicsTest
