// The ray test of a box with the world's axes skips turning directions into the box's frame;
// its answers must be those of the full turn, to the bit.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "physics/WorldShape.h"

namespace PhysicsTest {
namespace {

using namespace Engine;

uint32_t Bits(float v) {
    return std::bit_cast<uint32_t>(v);
}

TEST(WorldShapeRays, ABoxWithTheWorldsAxesAnswersAsTheFullTurnDoes) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    int hits = 0, tested = 0;
    for (int b = 0; b < 40; ++b) {
        WorldShape box;
        box.center = {u(rng) * 4, u(rng), u(rng) * 4};
        box.halfExtents = {0.1f + std::abs(u(rng)) * 2, 0.1f + std::abs(u(rng)),
                           0.1f + std::abs(u(rng)) * 2};
        for (int r = 0; r < 500; ++r) {
            Vec3 origin{u(rng) * 6, u(rng) * 2, u(rng) * 6};
            if (r % 5 == 0) origin.y = box.center.y + box.halfExtents.y;  // level with a face
            Vec3 direction = r % 2 ? box.center - origin + Vec3{u(rng), u(rng), u(rng)}
                                   : Vec3{u(rng), u(rng), u(rng)};
            if (r % 3 == 0) direction.y = 0;  // along a face's plane
            if (r % 7 == 0) direction = {0, 0, r % 2 ? -1.0f : 1.0f};
            const float length = direction.Length();
            if (!(length > 0)) continue;
            direction = direction / length;
            RayStart start = StartOf(box, origin);
            if (start.inside) continue;
            ASSERT_TRUE(start.aligned);
            float t1 = -1, t2 = -1;
            Vec3 n1, n2;
            const bool a = IntersectRayFrom(box, start, direction, 12, t1, n1);
            start.aligned = false;
            const bool full = IntersectRayFrom(box, start, direction, 12, t2, n2);
            ++tested;
            ASSERT_EQ(a, full) << r;
            if (!a) continue;
            ++hits;
            EXPECT_EQ(Bits(t1), Bits(t2));
            EXPECT_EQ(Bits(n1.x), Bits(n2.x));
            EXPECT_EQ(Bits(n1.y), Bits(n2.y));
            EXPECT_EQ(Bits(n1.z), Bits(n2.z));
        }
    }
    EXPECT_GT(hits, tested / 10);
}

TEST(WorldShapeRays, TurnedOrFlatBoxesTakeTheFullTurn) {
    WorldShape turned;
    turned.halfExtents = {1, 1, 1};
    turned.SetRotation(Quaternion::Euler(0, 30, 0));
    EXPECT_FALSE(StartOf(turned, {5, 0, 0}).aligned);
    WorldShape flat;
    flat.halfExtents = {1, 0, 1};  // a zero's sign in the start reaches its slab
    EXPECT_FALSE(StartOf(flat, {5, 0, 0}).aligned);
    WorldShape plain;
    plain.halfExtents = {1, 1, 1};
    EXPECT_TRUE(StartOf(plain, {5, 0, 0}).aligned);
}

}  // namespace
}  // namespace PhysicsTest
