/*
 * Checks the shared helpers for angles, signs, random draws, line crossings, string splitting and
 * array growth by comparing their results with values worked out by hand. Crossings and splits are
 * table-driven: each row becomes its own named test, and one body checks them all. The random
 * tests instead seed the engine's shared generator and compare whole sequences, so the order of
 * seeding, resetting and drawing matters there.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/utilities/ArrayUtils.h"
#include "core/utilities/LineIntersection.h"
#include "core/utilities/MathUtil.h"
#include "core/utilities/StringUtil.h"
#include "engine/Random.h"

using Game::Vec2;
using Game::Vec3;
using Utilities::LineIntersection;
using Utilities::MathUtil;
using Utilities::StringUtil;

TEST(MathUtilTest, AnglesAreOfTheDirectionFromEndToStart) {
    EXPECT_FLOAT_EQ(MathUtil::GetAngle(Vec2(1, 0), Vec2(0, 0)), 0.0f);
    // The angle is in degrees and belongs to the first point minus the second: (0, 0) - (0, 1) is
    // (0, -1), which points to -90.
    EXPECT_FLOAT_EQ(MathUtil::GetAngle(Vec2(0, 0), Vec2(0, 1)), -90.0f);
    EXPECT_FLOAT_EQ(MathUtil::GetAngle(Vec2(0, 1), Vec2(0, 0)), 90.0f);
    EXPECT_FLOAT_EQ(MathUtil::GetAngle(Vec2(-1, 0), Vec2(0, 0)), 180.0f);
    // For Vec3 the plane is x and z: the difference (1, 13, 1) counts as (1, 1), hence 45.
    EXPECT_FLOAT_EQ(MathUtil::GetAngle(Vec3(1, 9, 1), Vec3(0, -4, 0)), 45.0f) << "y is ignored";
    EXPECT_FLOAT_EQ(MathUtil::GetAngle(Vec3(0, 0, 0), Vec3(0, 0, 2)), -90.0f);
}

TEST(MathUtilTest, SignOfZeroIsPlusOne) {
    EXPECT_EQ(MathUtil::Sign(0.0), 1);
    // Negative zero compares equal to zero, so it must give 1 too; reading the sign bit would give
    // -1.
    EXPECT_EQ(MathUtil::Sign(-0.0), 1);
    EXPECT_EQ(MathUtil::Sign(-0.5), -1);
    EXPECT_EQ(MathUtil::Sign(3.0), 1);
}

TEST(MathUtilTest, RandomSystemCanReachMax) {
    for (int i = 0; i < 1000; ++i) {
        float v = MathUtil::RandomSystem(2, 2);
        ASSERT_GE(v, 2.0f);
        // The bound lies just above max because a draw may equal it; with min and max both 2, a
        // strict limit of 2 would fail every time.
        ASSERT_LT(v, 2.0001f);
        float w = MathUtil::RandomSystem(-1, 3);
        ASSERT_GE(w, -1.0f);
        ASSERT_LT(w, 3.0001f);
    }
}

TEST(MathUtilTest, RandomSourcesRepeatUnderTheSameEngineSeed) {
    auto draw = [] {
        // The reset has to follow the caller's Seed and precede the draws, so that both runs start
        // from the same state.
        MathUtil::ResetRandom();
        std::vector<float> values;
        for (int i = 0; i < 8; ++i)
            values.push_back(MathUtil::RandomSystem(0, 10));
        std::vector<bool> bools;
        for (int i = 0; i < 8; ++i)
            bools.push_back(MathUtil::RandomBool());
        return std::make_pair(values, bools);
    };
    Engine::Random::Seed(42);
    auto first = draw();
    Engine::Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Engine::Random::Seed(43);
    // Only the floats are compared, since eight booleans could easily agree under two seeds.
    EXPECT_NE(draw().first, first.first);

    Engine::Random::Seed(5);
    std::vector<bool> expected;
    for (int i = 0; i < 16; ++i)
        expected.push_back(Engine::Random::Value() > 0.5f);
    Engine::Random::Seed(5);
    std::vector<bool> got;
    for (int i = 0; i < 16; ++i)
        got.push_back(MathUtil::RandomBool());
    EXPECT_EQ(got, expected) << "RandomBool reads the engine's shared value";
    // The generator outlives this test, so the default seed is put back, and then the reset is
    // made, for whatever runs next.
    Engine::Random::Seed(Engine::Random::kDefaultSeed);
    MathUtil::ResetRandom();
}

namespace {
struct CrossCase {
    const char* name;
    float x1, y1, x2, y2, x3, y3, x4, y4;
    // When true, the crossing must lie on both segments; when false, the segments count as endless
    // lines. The vertical at x = 12 misses the segment from 0 to 10 but still meets its line at
    // (12, 0).
    bool inside;
    bool found;
    Vec2 point;
};
// GoogleTest finds this through the argument's namespace, so it must stay beside the struct;
// failures then show the row's name.
void PrintTo(const CrossCase& c, std::ostream* os) {
    *os << c.name;
}
class FindIntersectionTest : public ::testing::TestWithParam<CrossCase> {};
}  // namespace

TEST_P(FindIntersectionTest, Cases) {
    const CrossCase& c = GetParam();
    // No row expects (-7, -7), so a call that left the point untouched would fail; without a
    // crossing it must become (0, 0).
    Vec2 point(-7, -7);
    bool found = LineIntersection::FindIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4,
                                                    c.inside, point, LineIntersection::kTolerance);
    EXPECT_EQ(found, c.found);
    EXPECT_NEAR(point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(point.y, c.point.y, 1e-4f);
    Vec2 viaVectors(-7, -7);
    EXPECT_EQ(LineIntersection::FindIntersection(Vec2(c.x1, c.y1), Vec2(c.x2, c.y2), c.x3, c.y3,
                                                 c.x4, c.y4, c.inside, viaVectors,
                                                 LineIntersection::kTolerance),
              found);
    EXPECT_EQ(viaVectors, point);
}

// At x = 10.005 the crossing is 0.005 past the segment's end, yet it is accepted and reported
// unclamped. In the last row the lines meet at (4, 4), beyond the first segment's end at (1, 1),
// so nothing is found. Row names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, FindIntersectionTest,
    ::testing::Values(
        CrossCase{"HorizontalAndVertical", 0, 0, 10, 0, 5, -5, 5, 5, true, true, {5, 0}},
        CrossCase{"VerticalOutsideFirstSegment", 0, 0, 10, 0, 12, -5, 12, 5, true, false, {0, 0}},
        CrossCase{"VerticalOutsideButLinesOnly", 0, 0, 10, 0, 12, -5, 12, 5, false, true, {12, 0}},
        CrossCase{"TwoHorizontal", 0, 0, 10, 0, 0, 1, 10, 1, false, false, {0, 0}},
        CrossCase{"TwoHorizontalSameLine", 0, 0, 10, 0, 2, 0, 8, 0, true, false, {0, 0}},
        CrossCase{"TwoVertical", 1, 0, 1, 5, 2, 0, 2, 5, false, false, {0, 0}},
        CrossCase{"FirstVertical", 3, -1, 3, 9, 0, 0, 6, 6, true, true, {3, 3}},
        CrossCase{"Diagonals", 0, 0, 4, 4, 0, 4, 4, 0, true, true, {2, 2}},
        CrossCase{"ParallelDiagonals", 0, 0, 4, 4, 0, 1, 4, 5, false, false, {0, 0}},
        CrossCase{"EndpointWithinTolerance",
                  0,
                  0,
                  10,
                  0,
                  10.005f,
                  -1,
                  10.005f,
                  1,
                  true,
                  true,
                  {10.005f, 0}},
        CrossCase{"DiagonalsMissingSegments", 0, 0, 1, 1, 3, 5, 5, 3, true, false, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
struct SplitCase {
    const char* name;
    const char* text;
    const char* separator;
    std::vector<std::string> parts;
};
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}
class SplitTest : public ::testing::TestWithParam<SplitCase> {};
}  // namespace

TEST_P(SplitTest, Cases) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(StringUtil::Split(c.text, c.separator), c.parts);
}

// Empty pieces are kept, and the separator matches only as a whole: "; " leaves "2;3" in one
// piece. Empty text gives one empty part, and an empty separator gives the text back unsplit.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTest,
    ::testing::Values(SplitCase{"Vector", "1,2.5,3", ",", {"1", "2.5", "3"}},
                      SplitCase{"EmptyMiddle", "a,,b", ",", {"a", "", "b"}},
                      SplitCase{"EdgesKept", ",a,", ",", {"", "a", ""}},
                      SplitCase{"WholeSeparator", "1; 2;3; 4", "; ", {"1", "2;3", "4"}},
                      SplitCase{"NoSeparator", "abc", ",", {"abc"}},
                      SplitCase{"EmptyText", "", ",", {""}},
                      SplitCase{"EmptySeparator", "a,b", "", {"a,b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArrayUtilsTest, AddRangeAppendsAfterTheOldEnd) {
    std::vector<std::string> materials{"body"};
    std::vector<std::string> outline{"outline", "glow"};
    Game::Utilities::ArrayUtils::AddRange(materials, 2, outline);
    EXPECT_EQ(materials, (std::vector<std::string>{"body", "outline", "glow"}));
    // The count sets the growth, not the number of items: two slots are added, "x" fills the first
    // and the other stays an empty string.
    Game::Utilities::ArrayUtils::AddRange(materials, 2, {std::string("x")});
    EXPECT_EQ(materials, (std::vector<std::string>{"body", "outline", "glow", "x", ""}));
    std::vector<int> numbers;
    // Two items do not fit in one added slot, so the call throws.
    EXPECT_THROW(Game::Utilities::ArrayUtils::AddRange(numbers, 1, std::vector<int>{1, 2}),
                 std::out_of_range);
}
