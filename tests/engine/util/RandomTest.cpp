/*
 * Checks the shared random generator: repeatable sequences, the bounds of its ranges, and
 * sub-seeds. The generator is static state, so the fixture puts the default seed back around each
 * test, and tests reseed to replay a sequence from its start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/Random.h"

using Engine::Random;

namespace {
class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::Seed(Random::kDefaultSeed); }
    void TearDown() override { Random::Seed(Random::kDefaultSeed); }
};

std::vector<float> Draw(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::Value());
    return out;
}
}  // namespace

TEST_F(RandomTest, SameSeedSameSequenceDifferentSeedDifferentSequence) {
    Random::Seed(7);
    auto first = Draw(20);
    uint32_t firstSub = Random::NextSeed();
    Random::Seed(7);
    EXPECT_EQ(Draw(20), first);
    EXPECT_EQ(Random::NextSeed(), firstSub);
    Random::Seed(8);
    EXPECT_NE(Draw(20), first);
    EXPECT_EQ(Random::CurrentSeed(), 8u);
}

TEST_F(RandomTest, ValuesStayInRange) {
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The float range may return its maximum, unlike the integer range tested below.
        float f = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
}

TEST_F(RandomTest, IntegerRangeExcludesMaxAndReachesEveryValue) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // From -3 up to but not including 4 there are seven values. The fixture's fixed seed makes the
    // 2000 draws the same on each run.
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The width of this range is 2^32 - 1, which overflows a 32-bit int, so it cannot be computed
    // as a plain int difference.
    int wide = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST_F(RandomTest, SubSeedsDifferAndLeaveTheSharedSequenceAlone) {
    Random::Seed(99);
    auto plain = Draw(5);
    Random::Seed(99);
    std::set<uint32_t> seeds;
    for (int i = 0; i < 100; ++i)
        seeds.insert(Random::NextSeed());
    EXPECT_EQ(seeds.size(), 100u);
    EXPECT_EQ(Draw(5), plain) << "taking sub-seeds must not shift Value()";
}
