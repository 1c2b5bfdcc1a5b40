/*
 * Checks how LevelFile reads a level's text, turns its cells into world positions and refuses
 * malformed input. Most cases start from one small valid level and change a single piece of its
 * text, so the error can be tied to that change. The last test reads the shipped levels through
 * the content root and checks the order of their units.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Content.h"
#include "engine/Json.h"
#include "game/level/LevelFile.h"

using Game::Level::LevelFile;

namespace {
const char* kGood = R"({
  "Duration": 30,
  "map": ["#####",
          "#...#",
          "#...#",
          "#####"],
  "units": [{"name": "Seeker", "cell": [2, 1]}, {"name": "Hider", "cell": [1, 2], "heading": 90}],
  "coins": [{"cell": [3, 2], "value": 2}],
  "doors": [{"cell": [2, 1.5], "heading": 90}]
})";

// Replaces the first match only, in a copy of kGood. The text to find must therefore be specific:
// "heading": 90} also ends the door, but the first match is the Hider, which is units/1.
std::string With(const std::string& from, const std::string& to) {
    std::string s = kGood;
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
    return s;
}
}  // namespace

// The seeker at column 2, row 1 is half a cell from the centre and lands at z = 1, so a cell is 2
// world units wide. A cell outside the map, such as {9, 9}, reads as no floor instead of failing.
TEST(LevelFileTest, ReadsTheMapAndPlacesCellsAroundTheOrigin) {
    LevelFile level = LevelFile::Parse(kGood, "levels/t.json");
    EXPECT_EQ(level.Columns(), 5);
    EXPECT_EQ(level.Rows(), 4);
    EXPECT_EQ(level.duration, 30);
    ASSERT_EQ(level.units.size(), 2u);
    EXPECT_EQ(level.units[1].heading, 90);
    // Column 2 is the middle of five; row 1 of four lies half a cell above the centre (+z).
    EXPECT_EQ(level.CellToWorld(level.units[0].cell), (Engine::Vec3{0, 0, 1}));
    EXPECT_EQ(level.coins[0].value, 2);
    EXPECT_TRUE(level.IsFloor({1, 1}));
    EXPECT_FALSE(level.IsFloor({0, 1}));
    EXPECT_FALSE(level.IsFloor({9, 9}));
}

TEST(LevelFileTest, MalformedFilesNameTheFileThePlaceAndWhatWasExpected) {
    // The map edits search across a line break because the row "#...#" occurs twice. Followed by
    // the closing wall it can only be row 2, hence /map/2.
    struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"{ not json", "levels/t.json: line 1, column"},
        {With("\"Duration\": 30,", ""), "levels/t.json: at /: missing member \"Duration\""},
        {With("\"Duration\": 30", "\"Duration\": \"long\""), "at /Duration: expected a number"},
        {With("\"heading\": 90}", "\"heading\": 90, \"colour\": 1}"), "at /units/1: unknown member \"colour\""},
        {With("\"#...#\",\n          \"#####\"", "\"#..#\",\n          \"#####\""),
         "at /map/2: expected a row of 5 cells like row 0, found 4"},
        {With("\"#...#\",\n          \"#...#\"", "\"#...#\",\n          \"#.x.#\""), "expected '#', '.' or ' '"},
        {With(", {\"name\": \"Hider\", \"cell\": [1, 2], \"heading\": 90}", ""),
         "at /units: expected at least two units (a seeker and a hider), found 1"},
        {With("\"cell\": [1, 2]", "\"cell\": [0, 2]"), "at /units/1/cell: expected the unit on a floor cell"},
        {With("\"cell\": [1, 2]", "\"cell\": [1]"), "at /units/1/cell: expected a cell [column, row]"},
        {With("\"name\": \"Hider\"", "\"name\": \"Seeker\""), "expected a unit name used once"},
        {With("\"value\": 2", "\"value\": 0"), "at /coins/0/value: expected a value of 1 or more"},
        {With("\"cell\": [2, 1.5]", "\"cell\": [20, 1.5]"), "at /doors/0/cell: expected a hinge inside the map"},
    };
    for (auto& c : cases) {
        try {
            LevelFile::Parse(c.text, "levels/t.json");
            // This records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted a level expected to fail with: " << c.expected;
        } catch (const Engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.expected;
        }
    }
}

TEST(LevelFileTest, ShippedLevelsParseWithTheSeekerNearestTheOrigin) {
    for (const char* path : {"levels/Level1.json", "levels/Level2.json", "levels/Level3.json"}) {
        LevelFile level = LevelFile::Parse(Engine::Content::ReadText(path), path);
        ASSERT_GE(level.units.size(), 4u) << path;
        EXPECT_GE(level.coins.size(), 3u) << path;
        EXPECT_GE(level.doors.size(), 1u) << path;
        // A vector's dot product with itself is its squared length, which orders distances without
        // a square root. The comparison below is strict: a unit exactly as near the origin as
        // units[0] fails.
        float seeker = Engine::Vec3::Dot(level.CellToWorld(level.units[0].cell), level.CellToWorld(level.units[0].cell));
        for (size_t i = 1; i < level.units.size(); ++i) {
            Engine::Vec3 p = level.CellToWorld(level.units[i].cell);
            EXPECT_LT(seeker, Engine::Vec3::Dot(p, p)) << path << " unit " << i;
        }
    }
}
