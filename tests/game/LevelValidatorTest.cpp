/*
 * Runs whole levels through ValidateLevelText and checks the errors and warnings it returns. Most
 * tests edit the text of one small level that gives no findings itself, so whatever is reported
 * comes from the edit. The engine is global state: Validate resets it and installs the game
 * content before each level, and what it installed stays for the test to use afterwards. The last
 * tests turn to the shipped levels, and one sends a rejected level through the game's own scene
 * loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "engine/Content.h"
#include "engine/Find.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/level/LevelValidator.h"
#include "game/model/LevelView.h"
#include "support/TempDir.h"

using Game::Level::LevelFinding;

namespace {
// Two rooms joined by a passage at column 4, row 3 with a door across it, and a sealed
// pocket at column 11, row 1. The origin is at column 6, row 2: the seeker, at column 7,
// stands nearest it and looks east, away from the hiders in the west room.
const char* kLevel = R"({
  "Duration": 30,
  "map": ["#############",
          "#...#.....#.#",
          "#...#.....###",
          "#.........###",
          "#############"],
  "units": [
    {"name": "Seeker", "graph": "seeker-patrol", "cell": [7, 2], "heading": 90},
    {"name": "Hider", "graph": "hider-wander", "cell": [1, 1]},
    {"name": "Hider2", "graph": "hider-route", "cell": [2, 3],
     "settings": {"pointA": {"cell": [3, 1]}, "pointB": {"cell": [1, 3]}}}
  ],
  "coins": [{"cell": [2, 2]}, {"cell": [8, 1]}],
  "doors": [{"cell": [4, 2.5], "heading": 90}]
})";
// The file name given to the checks, which each expected error has to repeat in its text.
constexpr const char* kSource = "levels/t.json";

// Replaces the first match only, so the order of the fixture matters: "heading": 90} finds the
// seeker, while the door is reached through the longer 2.5], "heading": 90}. Text that is not
// found fails the test and comes back unchanged. Calls can be nested to make several edits.
std::string Edit(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::string With(const std::string& from, const std::string& to) {
    return Edit(kLevel, from, to);
}

class LevelValidatorTest : public testing::Test {
  protected:
    // Drops the level the last check loaded, so the next test does not find its scene or nav mesh.
    void TearDown() override { Engine::Runtime::Reset(); }

    // A fresh engine for each level: the checks ask every loaded nav mesh.
    static std::vector<LevelFinding> Validate(const std::string& text) {
        // Each call throws away the engine state of the call before it, so one test can validate
        // several levels in turn. The content is installed after the reset and before the level is
        // built.
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        Engine::LogConsole::SetEchoToStderr(false);
        Game::GameContent::Install();
        return Game::Level::ValidateLevelText(text, kSource);
    }
    // Puts each finding on a line of its own for failure messages, with " none" so that an empty
    // list is still visible there.
    static std::string Listed(const std::vector<LevelFinding>& findings) {
        std::string out;
        for (const LevelFinding& f : findings)
            out += "\n  " + f.Text();
        return out.empty() ? " none" : out;
    }
    // Counts errors when the flag is true and warnings when it is false. With one error and two
    // warnings it gives 1 and 2.
    static int Count(const std::vector<LevelFinding>& findings, bool errors) {
        int n = 0;
        for (const LevelFinding& f : findings)
            n += f.error == errors;
        return n;
    }
};

// Even a warning fails here. The tests below rely on it, since they blame their one edit for
// whatever is found.
TEST_F(LevelValidatorTest, TheFixtureItselfIsClean) {
    const auto findings = Validate(kLevel);
    EXPECT_TRUE(findings.empty()) << Listed(findings);
}

struct Broken {
    // Also becomes the test's name, so it must be unique and made of characters GoogleTest allows
    // in names.
    std::string label;
    std::string text;
    std::vector<std::string> expected;  // in one error's text
    // The exact number of errors the edit causes, not a minimum.
    int errors = 1;
};
// GoogleTest finds this by argument lookup and prints the label where it would otherwise dump the
// struct's bytes.
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.label;
}

class BrokenLevelTest : public LevelValidatorTest, public testing::WithParamInterface<Broken> {};

TEST_P(BrokenLevelTest, IsRejectedNamingTheFileThePlaceAndTheFault) {
    const Broken& c = GetParam();
    const auto findings = Validate(c.text);
    // An edit that sets off a second error fails here, even if the expected one is among them.
    // Warnings are not counted.
    EXPECT_EQ(Count(findings, true), c.errors) << Listed(findings);
    bool found = false;
    for (const LevelFinding& f : findings) {
        // The conditions are joined for one finding at a time, so parts spread over two errors do
        // not make a match.
        bool all = f.error && f.Text().find(kSource) != std::string::npos;
        for (const std::string& part : c.expected)
            all = all && f.Text().find(part) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << "no error with every expected part in:" << Listed(findings);
}

// Column 11, row 1 is the sealed pocket: floor, but out of reach. Column 9.49 is still floor, only
// 0.01 of a cell from the wall at column 10. The cell [6, 2] is the origin itself, nearer than the
// seeker one column away. The door hinged at row 2.5 crosses row 3, which ends at 3.5; with cells
// 2 units wide, a width of 3 is 1.5 cells and reaches row 4, a wall. 1e39 is a valid double but
// exceeds the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    OneFaultEach, BrokenLevelTest,
    testing::Values(
        Broken{"HiderWalledIn",
               With("\"cell\": [1, 1]", "\"cell\": [11, 1]"),
               {"at /units/1 (unit \"Hider\", column 11, row 1)", "walled in"}},
        Broken{"UnitAgainstAWall",
               With("\"cell\": [2, 3]", "\"cell\": [9.49, 3]"),
               {"at /units/2", "too close to a wall"}},
        Broken{"OneUnit",
               With(R"(,
    {"name": "Hider", "graph": "hider-wander", "cell": [1, 1]},
    {"name": "Hider2", "graph": "hider-route", "cell": [2, 3],
     "settings": {"pointA": {"cell": [3, 1]}, "pointB": {"cell": [1, 3]}}})",
                    ""),
               {"at /units", "at least two units"}},
        Broken{
            "NoSeekerNearestTheOrigin",
            With("seeker-patrol", "hider-lurker"),
            {"at /units/0/graph", "plays the seeker", "hider graph \"hider-lurker\"", "no seeker"}},
        // The roles shift: the seeker's graph lands on a hider, and the new seeker has its
        // old victim in sight.
        Broken{"SeekerNotNearestTheOrigin",
               With("\"cell\": [2, 3]", "\"cell\": [6, 2]"),
               {"at /units/2/graph", "unit \"Seeker\" (at /units/0) looks like the seeker"},
               3},
        Broken{"SeekerModelOnAHider",
               With("\"cell\": [1, 1]}", "\"cell\": [1, 1], \"seekerModel\": \"alternative\"}"),
               {"at /units/1/seekerModel", "only the seeker wears"}},
        Broken{"HiderInTheFirstCone",
               With("\"cell\": [1, 1]", "\"cell\": [9, 2]"),
               {"at /units/1", "vision cone", "heading 90"}},
        Broken{"HiderInTheSeekersCircle",
               With("\"cell\": [1, 1]", "\"cell\": [7, 3]"),
               {"at /units/1", "circle radar"}},
        Broken{"UnreachableCoin",
               With("\"cell\": [8, 1]", "\"cell\": [11, 1]"),
               {"at /coins/1 (column 11, row 1)", "walled in"}},
        Broken{"CoinOffTheFloor",
               With("\"cell\": [8, 1]", "\"cell\": [10, 1]"),
               {"at /coins/1/cell", "on a floor cell", "found '#'"}},
        Broken{
            "GraphPointInsideAWall",
            With("\"pointA\": {\"cell\": [3, 1]}", "\"pointA\": {\"cell\": [4, 1]}"),
            {"at /units/2/settings/pointA", "state \"GoA\"", "inside a wall, at column 4, row 1"}},
        Broken{"GraphPointOffTheMap",
               With("\"pointA\": {\"cell\": [3, 1]}", "\"pointA\": {\"cell\": [30, 1]}"),
               {"at /units/2/settings/pointA", "off the map"}},
        Broken{"GraphPointInWorldMetresOffTheMap",
               With("\"pointA\": {\"cell\": [3, 1]}", "\"pointA\": [0, 0, 100]"),
               {"at /units/2/settings/pointA", "[0, 0, 100] lies off the map"}},
        Broken{"GraphPointWalledIn",
               With("\"pointB\": {\"cell\": [1, 3]}", "\"pointB\": {\"cell\": [11, 1]}"),
               {"at /units/2/settings/pointB", "cannot be reached from the unit's start"}},
        Broken{
            "DoorInAWall",
            With("\"cell\": [4, 2.5]", "\"cell\": [4, 0.5]"),
            {"at /doors/0 (hinge at column 4, row 0.5)", "runs into the wall at column 4, row 1"}},
        Broken{"DoorAlongAWall",
               With("\"cell\": [4, 2.5], \"heading\": 90", "\"cell\": [5, 0.5], \"heading\": 0"),
               {"at /doors/0", "lies along the wall at column 5, row 0"}},
        Broken{"DoorWiderThanItsPassage",
               With("2.5], \"heading\": 90}", "2.5], \"heading\": 90, \"width\": 3}"),
               {"at /doors/0", "runs into the wall at column 4, row 4"}},
        Broken{"DoorThousandWide",
               With("2.5], \"heading\": 90}", "2.5], \"heading\": 90, \"width\": 1000}"),
               {"at /doors/0/width", "at most 10", "found 1000"}},
        Broken{"AngleOffsetOf1e30",
               With("2.5], \"heading\": 90}", "2.5], \"heading\": 90, \"angleOffset\": 1e30}"),
               {"at /doors/0/angleOffset", "from -90 to 90", "found 1e+30"}},
        Broken{"RadarOf1e6",
               With("\"heading\": 90}", "\"heading\": 90, \"radar\": [1e6, 4]}"),
               {"at /units/0/radar/0", "at most 20"}},
        Broken{"CircleRadarOf1e6",
               With("\"heading\": 90}", "\"heading\": 90, \"circleRadar\": {\"radius\": 1e6}}"),
               {"at /units/0/circleRadar/radius", "at most 10"}},
        Broken{"DurationOf1e39",
               With("\"Duration\": 30", "\"Duration\": 1e39"),
               {"at /Duration", "from 10 to 600", "found 1e+39"}},
        Broken{"DurationOfASecond",
               With("\"Duration\": 30", "\"Duration\": 1"),
               {"at /Duration", "from 10 to 600"}},
        Broken{"HeadingBeyondFloatRange",
               With("\"heading\": 90}", "\"heading\": 1e39}"),
               {"at /units/0/heading", "-360 to 360"}},
        Broken{"CellBeyondFloatRange",
               With("\"cell\": [1, 1]", "\"cell\": [1e39, 1]"),
               {"at /units/1/cell", "within range"}},
        Broken{"GraphSettingOutOfRange",
               With("\"graph\": \"hider-wander\",",
                    "\"graph\": \"hider-wander\", \"settings\": {\"radius\": 1e6},"),
               {"at /units/1/settings/radius", "at most 100"}}),
    [](const testing::TestParamInfo<Broken>& info) { return info.param.label; });

TEST_F(LevelValidatorTest, WallsAndDoorsCutTheSeekersSight) {
    // A long narrow cone west. From row 2 it ends in the wall at column 4, so a hider right
    // behind that wall, on the uncut cone, is out of sight.
    const std::string west = With("\"heading\": 90}", "\"heading\": 270, \"radar\": [1, 12]}");
    // The hider stands four columns west of the seeker in the same row, so the wall at column 4 is
    // all that lies between them.
    auto findings = Validate(Edit(west, "\"cell\": [1, 1]", "\"cell\": [3, 2]"));
    EXPECT_EQ(Count(findings, true), 0) << Listed(findings);

    // From row 3 it looks through the passage at Hider2: the door across the passage cuts
    // it, and without the door Hider2 is seen.
    const std::string row3 = Edit(west, "\"cell\": [7, 2]", "\"cell\": [7, 3]");
    findings = Validate(row3);
    EXPECT_EQ(Count(findings, true), 0) << Listed(findings);
    // This level differs from the one before only in its missing door, which shows that the door
    // alone kept Hider2 out of sight.
    findings = Validate(Edit(row3, R"([{"cell": [4, 2.5], "heading": 90}])", "[]"));
    ASSERT_EQ(Count(findings, true), 1) << Listed(findings);
    EXPECT_NE(Listed(findings).find("(unit \"Hider2\", column 2, row 3): the hider stands in the "
                                    "seeker's vision cone"),
              std::string::npos)
        << Listed(findings);
}

TEST_F(LevelValidatorTest, WhatCanBePlayedButLooksWrongIsAWarning) {
    // Each edit leaves a level that can be played. Column 1.2 puts Hider2 a fifth of a cell from
    // Hider at column 1. Column 5 is one cell west of the origin at column 6, just as far as the
    // seeker at column 7 on the other side; the tie goes to the unit listed first, so the seeker
    // keeps its role and no error follows.
    struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {With("\"cell\": [4, 2.5], \"heading\": 90", "\"cell\": [7, 1], \"heading\": 0"),
         "at /doors/0 (hinge at column 7, row 1): the door hangs in open floor"},
        {With("\"#...#.....###\"", "\" ...#.....###\""),
         "at /map/2: the floor at column 1, row 2 is open to the outside"},
        {With("\"cell\": [2, 2]}, {\"cell\": [8, 1]", "\"cell\": [8, 1]}, {\"cell\": [8, 1]"),
         ""},  // two coins on one cell are fine
        {With("\"cell\": [2, 3]", "\"cell\": [1.2, 1]"),
         "(unit \"Hider2\", column 1.2, row 1): the unit stands on unit \"Hider\""},
        {With("\"cell\": [2, 3]", "\"cell\": [5, 2]"),
         "stands as near the origin as unit \"Seeker\"; the first of them in the file plays the "
         "seeker"},
    };
    for (const auto& c : cases) {
        const auto findings = Validate(c.text);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Count(findings, true), 0) << Listed(findings);
        // An empty text stands for a level that must give no finding at all, not even a warning.
        if (c.expected.empty()) {
            EXPECT_TRUE(findings.empty()) << Listed(findings);
            continue;
        }
        // This has to stop the test on failure, because the lines after it read the first finding.
        ASSERT_EQ(findings.size(), 1u) << Listed(findings);
        EXPECT_FALSE(findings[0].error);
        EXPECT_NE(findings[0].Text().find(c.expected), std::string::npos) << findings[0].Text();
    }
}

TEST_F(LevelValidatorTest, EveryShippedLevelIsAccepted) {
    // Called for its side effect: installing the game content fills the build list read on the
    // next line. The findings are ignored.
    Validate(kLevel);  // for the build list
    const auto levels = Engine::SceneManager::BuildList();
    ASSERT_GE(levels.size(), 2u);
    // Entry 0 is passed over and the levels start at 1, so a list of fewer than two entries would
    // leave the loop with nothing to check.
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i].path);
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        Game::GameContent::Install();
        const auto findings = Game::Level::ValidateLevelText(
            Engine::Content::ReadText(levels[i].path), levels[i].path);
        // Warnings are let through here; they show up in the message only when there is an error
        // as well.
        EXPECT_EQ(Count(findings, true), 0) << Listed(findings);
    }
}

// The clock on the game screen reads "0:SS" with no minutes: a play time of a minute or more
// starts it at "0:67".
TEST_F(LevelValidatorTest, EveryShippedLevelsPlayTimeFitsTheClock) {
    Validate(kLevel);  // for the build list
    const auto levels = Engine::SceneManager::BuildList();
    ASSERT_GE(levels.size(), 2u);
    for (size_t i = 1; i < levels.size(); ++i) {
        // The duration is read from the plain JSON, so no scene has to be built for this test.
        const auto level =
            Engine::Json::Parse(Engine::Content::ReadText(levels[i].path), levels[i].path);
        // The checks accept a Duration from 10 to 600, so they would not catch a shipped level of
        // 67 seconds. The tighter limit is kept here: 59 starts the clock at "0:59".
        EXPECT_LE(level.Get("Duration").AsDouble(), 59.0) << levels[i].path;
    }
}

// The game's own load runs the same checks: a level they reject does not load.
TEST_F(LevelValidatorTest, ALevelTheChecksRejectFailsItsLoadWithTheFirstErrorAndNoView) {
    TestSupport::TempDir content;
    // Kept so that the root can be put back after the load.
    const std::filesystem::path shipped = Engine::Content::Root();
    // The whole content folder is copied because the load needs more than the level file, such as
    // the content list and the graphs.
    std::filesystem::copy(shipped, content.Path(), std::filesystem::copy_options::recursive);
    // Overwrites the copied Level1 with the fixture, its first hider moved into the sealed pocket.
    TestSupport::WriteFile(content.Path() / "levels" / "Level1.json",
                           With("\"cell\": [1, 1]", "\"cell\": [11, 1]"));
    // The root has to change before the load, or the shipped Level1 would be read and accepted.
    Engine::Content::SetRoot(content.Path());
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Engine::LogConsole::SetEchoToStderr(false);
    // Emptied so that the errors gathered below come from this load and not from an earlier test.
    Engine::LogConsole::Clear();
    Game::GameContent::Install();
    Engine::SceneManager::CreateScene("Stage");
    Engine::SceneManager::LoadSceneAsync("Level1", Engine::LoadSceneMode::Additive);
    // The load is asynchronous and goes on as frames run, so its outcome can be checked only after
    // some steps.
    Engine::Runtime::Run(3);
    // The content root outlives this test, so it is put back before the checks, and later tests
    // read the shipped files again.
    Engine::Content::SetRoot(shipped);

    EXPECT_NE(Engine::Runtime::FatalError().find("walled in"), std::string::npos)
        << Engine::Runtime::FatalError();
    // A refused load must leave nothing half built: neither the scene nor a view of the level.
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("Level1"), nullptr);
    EXPECT_TRUE(Engine::FindObjectsOfType<Game::LevelView>().empty());
    // The error entries are joined into one text, so the expected message may stand anywhere among
    // them. Unlike the fatal error check above, this one asks for the file, the unit and its cell.
    std::string errors;
    for (const Engine::LogEntry& e : Engine::LogConsole::Entries())
        if (e.level == Engine::LogLevel::Error) errors += e.text + "\n";
    EXPECT_NE(errors.find("levels/Level1.json: at /units/1 (unit \"Hider\", column 11, row 1): "
                          "the unit cannot be reached from the seeker"),
              std::string::npos)
        << errors;
}

}  // namespace
