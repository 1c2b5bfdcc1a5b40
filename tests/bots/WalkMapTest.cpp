// The map as the bots read it: ways round walls, straight walks and glances, cones on the
// floor and where a roaming seeker looks most.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bots/WalkMap.h"

namespace {
using Bots::SeenCone;
using Bots::WalkGrid;
using Bots::WalkMap;
using Engine::Vec2;

// A grid of 1 m cells from text, row 0 at the top (+z) as level maps are written: '.' floor,
// '#' wall, ',' floor a glance crosses but a body cannot stand on (next to a wall).
WalkMap FromRows(const std::vector<std::string>& rows) {
    WalkGrid g;
    g.cell = 1;
    g.columns = int(rows[0].size());
    g.rows = int(rows.size());
    g.origin = {0, 0};
    g.walkable.assign(size_t(g.columns * g.rows), 0);
    g.open = g.walkable;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const char ch = rows[size_t(g.rows - 1 - r)][size_t(c)];
            g.walkable[size_t(g.Index(c, r))] = ch == '.';
            g.open[size_t(g.Index(c, r))] = ch != '#';
        }
    WalkMap map;
    map.Reset(g);
    return map;
}

Vec2 At(int column, int rowFromTop, int rows) {
    return {float(column) + 0.5f, float(rows - 1 - rowFromTop) + 0.5f};
}

const std::vector<std::string> kRooms = {
    // Two rooms joined by a gap in the wall at the bottom.
    ".....#.....",
    ".....#.....",
    ".....#.....",
    "...........",
};

TEST(WalkMap, WaysGoRoundWallsAndStraightLinesStopAtThem) {
    const WalkMap map = FromRows(kRooms);
    const int rows = int(kRooms.size());
    std::vector<float> distance;
    std::vector<int> previous, way;
    map.DistancesFrom(At(2, 0, rows), distance, &previous);
    // Across the wall the way runs down to the gap and up again: 3 + 6 + 3 cells, and the
    // diagonal steps of the corners save a little.
    const int across = map.CellOf(At(8, 0, rows));
    EXPECT_GT(distance[size_t(across)], 9.0f);
    EXPECT_LT(distance[size_t(across)], 12.0f);
    map.WayTo(across, previous, way);
    ASSERT_FALSE(way.empty());
    EXPECT_EQ(way.front(), map.CellOf(At(2, 0, rows)));
    EXPECT_EQ(way.back(), across);
    for (int cell : way)
        EXPECT_TRUE(map.Walkable(cell));
    // Every step of the way is one cell, side by side or corner to corner.
    for (size_t i = 1; i < way.size(); ++i)
        EXPECT_LE(Vec2::Distance(map.CentreOf(way[i - 1]), map.CentreOf(way[i])), 1.5f);
    // The first point to steer for is the farthest one a straight walk reaches.
    const Vec2 steer = map.SteerPoint(At(2, 0, rows), way);
    EXPECT_TRUE(map.ClearWalk(At(2, 0, rows), steer));
    EXPECT_GT(Vec2::Distance(steer, At(2, 0, rows)), 2.0f);

    EXPECT_TRUE(map.ClearWalk(At(0, 3, rows), At(10, 3, rows)));
    EXPECT_FALSE(map.ClearWalk(At(2, 1, rows), At(8, 1, rows)));
    EXPECT_FALSE(map.ClearSight(At(2, 1, rows), At(8, 1, rows)));
    // Off the map is no floor at all.
    EXPECT_EQ(map.CellOf({-1, 0}), -1);
    EXPECT_EQ(map.NearestWalkable({5.5f, 2.5f}), map.CellOf({4.5f, 2.5f}));
}

TEST(WalkMap, AGlanceCrossesTheStripAlongAWallThatABodyCannotStandOn) {
    const WalkMap map = FromRows({
        "......",
        ",,,,,,",
        "......",
    });
    EXPECT_FALSE(map.ClearWalk({0.5f, 0.5f}, {0.5f, 2.5f}));
    EXPECT_TRUE(map.ClearSight({0.5f, 0.5f}, {0.5f, 2.5f}));
    std::vector<float> distance;
    map.DistancesFrom({0.5f, 0.5f}, distance);
    EXPECT_EQ(distance[size_t(map.CellOf({0.5f, 2.5f}))], WalkMap::kUnreachable);
}

TEST(WalkMap, APointIsUnderAConeOnlyInsideItsFanOrWithinTheMargin) {
    SeenCone cone;
    cone.apex = {0, 0};
    cone.rim = {{-2, 4}, {0, 4.5f}, {2, 4}};
    struct {
        Vec2 p;
        float margin;
        bool under;
    } cases[] = {
        {{0, 2}, 0, true},  {{1.5f, 3.5f}, 0, true}, {{0, -0.5f}, 0, false}, {{0, -0.5f}, 1, true},
        {{3, 3}, 0, false}, {{0, 5}, 0, false},      {{0, 5}, 0.6f, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bots::UnderCone(cone, c.p, c.margin), c.under) << c.p.x << ", " << c.p.y;
    // A circle radar closes its fan: the last ray pairs with the first.
    SeenCone circle;
    circle.closed = true;
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * float(i) / 8;
        circle.rim.push_back({3 * std::sin(a), 3 * std::cos(a)});
    }
    EXPECT_TRUE(Bots::UnderCone(circle, {-1.5f, 1.2f}));
    EXPECT_TRUE(Bots::UnderCone(circle, {0, -2.5f}));
    EXPECT_FALSE(Bots::UnderCone(circle, {0, -3.5f}));
}

TEST(WalkMap, ARoamingSeekerSeesTheCrossingsMoreThanTheCornerOfADeadEnd) {
    const std::vector<std::string> rows = {
        "#######################", "#.....................#", "#.....................#",
        "#.........#######.....#", "#.........#.....#.....#", "#.........#.....#.....#",
        "#.........#.....#.....#", "###########.....#######", "#######################",
    };
    const WalkMap map = FromRows(rows);
    std::vector<float> exposure;
    map.Exposure(exposure, 2, 4);
    const int n = int(rows.size());
    const float deadEnd = exposure[size_t(map.CellOf(At(12, 6, n)))];
    const float crossing = exposure[size_t(map.CellOf(At(10, 2, n)))];
    EXPECT_LT(deadEnd, crossing);
    EXPECT_FLOAT_EQ(*std::max_element(exposure.begin(), exposure.end()), 1.0f);
    for (size_t i = 0; i < exposure.size(); ++i)
        if (!map.Grid().open[i]) EXPECT_EQ(exposure[i], 0.0f);
}

}  // namespace
