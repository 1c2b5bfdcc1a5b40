// The cheap test before a world query: it may say "maybe" where the query then finds
// nothing, but never "no" where the query would find a body.

#include <gtest/gtest.h>

#include "engine/CapsuleCollider.h"
#include "engine/Find.h"
#include "engine/Layers.h"
#include "engine/Physics.h"
#include "game/model/LevelView.h"
#include "support/Scenarios.h"
#include "world/UnitBodies.h"

namespace {
using Engine::Vec3;

struct Place {
    const char* name;
    Vec3 a, b;  // a segment, or a sphere at `a` when `b` is the same point
    float radius;
    bool maybe;
};
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.name;
}

class UnitBodiesTest : public testing::TestWithParam<Place> {
  protected:
    // A hider at (2, 3) and everybody else far off in the corners.
    UnitBodiesTest() {
        room.Put("Hider", 2, 3);
        room.Put("Seeker", -8, -8);
        room.Frames(1);
        bodies.Gather(*Engine::FindObjectsOfType<Game::LevelView>().at(0));
    }
    TestSupport::Scenario room;
    Game::UnitBodies bodies;
};

TEST_P(UnitBodiesTest, SaysMaybeWhereverTheQueryFindsTheBody) {
    const Place& p = GetParam();
    const bool sphere = p.a == p.b;
    const Engine::Collider* body = room.Unit("Hider")._capsuleCollider.Get();
    Engine::RaycastHit hit;
    const bool found = sphere ? Engine::Physics::CheckSphere(p.a, p.radius)
                              : Engine::Physics::Linecast(p.a, p.b, hit) && hit.collider == body;
    const bool maybe = sphere ? bodies.AnyNear(p.a, p.radius) : bodies.AnyAcross(p.a, p.b);
    EXPECT_EQ(maybe, p.maybe);
    if (found) {
        EXPECT_TRUE(maybe) << "the query finds a body there";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitBodiesTest,
    testing::Values(Place{"BallTouchingTheSide", {2.6f, 0.5f, 3}, {2.6f, 0.5f, 3}, 0.3f, true},
                    Place{"BallOverTheHead", {2, 2.0f, 3}, {2, 2.0f, 3}, 0.5f, true},
                    Place{"BallAway", {-2, 0.5f, 0}, {-2, 0.5f, 0}, 1, false},
                    Place{"LineAlongX", {0, 0.6f, 3}, {4, 0.6f, 3}, 0, true},
                    Place{"LineAlongZ", {2, 0.6f, 1}, {2, 0.6f, 5}, 0, true},
                    Place{"LineAcrossDiagonally", {0, 0.6f, 1}, {4, 0.6f, 5}, 0, true},
                    Place{"LineEndingInside", {0, 0.6f, 3}, {2, 0.6f, 3}, 0, true},
                    Place{"LineAway", {-4, 0.6f, 1}, {-1, 0.6f, 1}, 0, false},
                    Place{"LineStoppingShort", {-2, 0.6f, 3}, {1.5f, 0.6f, 3}, 0, false},
                    Place{"LinePassingBeside", {0, 0.6f, 3.5f}, {4, 0.6f, 4}, 0, false}),
    [](const testing::TestParamInfo<Place>& info) { return info.param.name; });

TEST(UnitBodies, LeavesOutTheUnitThatAsksAboutItself) {
    TestSupport::Scenario room;
    room.Put("Hider", 2, 3);
    room.Frames(1);
    Game::UnitBodies bodies;
    bodies.Gather(*Engine::FindObjectsOfType<Game::LevelView>().at(0));
    const Engine::GameObject& hider = room.Unit("Hider").GetGameObject();
    EXPECT_TRUE(bodies.AnyNear({2, 0, 3}, 0.35f));
    EXPECT_FALSE(bodies.AnyNear({2, 0, 3}, 0.35f, &hider));
    EXPECT_TRUE(bodies.IsUnitBody(*room.Unit("Hider")._capsuleCollider));
    EXPECT_FALSE(bodies.IsUnitBody(*room.Block().GetComponent<Engine::Collider>()));
}

}  // namespace

// A gathering keeps the box of a body as it was; one that moved, turned, or whose capsule
// changed is measured again.
TEST(UnitBodies, GatheringAgainFollowsBodiesThatMovedOrChanged) {
    TestSupport::Scenario room;
    room.Put("Hider", 2, 3);
    room.Put("Seeker", -8, -8);
    room.Frames(1);
    const Game::LevelView& level = *Engine::FindObjectsOfType<Game::LevelView>().at(0);
    Game::UnitBodies bodies;
    bodies.Gather(level);
    ASSERT_TRUE(bodies.AnyNear({2, 0.5f, 3}, 0.1f));

    room.Unit("Hider").GetTransform().SetPosition({5, 0, 3});
    bodies.Gather(level);
    EXPECT_FALSE(bodies.AnyNear({2, 0.5f, 3}, 0.1f)) << "the box left with the body";
    EXPECT_TRUE(bodies.AnyNear({5, 0.5f, 3}, 0.1f));

    Engine::CapsuleCollider& capsule = *room.Unit("Hider")._capsuleCollider;
    EXPECT_FALSE(bodies.AnyNear({6.5f, 0.5f, 3}, 0.1f));
    capsule.SetRadius(1.5f);
    bodies.Gather(level);
    EXPECT_TRUE(bodies.AnyNear({6.5f, 0.5f, 3}, 0.1f)) << "the wider body reaches further";

    // Laid down along x about its feet: the box turns with it.
    capsule.SetRadius(0.35f);
    bodies.Gather(level);
    ASSERT_TRUE(bodies.AnyNear({5, 1.4f, 3}, 0.05f));
    ASSERT_FALSE(bodies.AnyNear({3.5f, 0, 3}, 0.01f));
    room.Unit("Hider").GetTransform().SetRotation(Engine::Quaternion::Euler(0, 0, 90));
    bodies.Gather(level);
    EXPECT_FALSE(bodies.AnyNear({5, 1.4f, 3}, 0.05f)) << "no longer standing up there";
    EXPECT_TRUE(bodies.AnyNear({3.5f, 0, 3}, 0.01f)) << "lying along the floor";
}
