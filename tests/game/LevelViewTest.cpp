// The level view lists the level's units with the one nearest the ground-plane origin
// first: the play states give index 0 the seeker's role.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Find.h"
#include "engine/GameObject.h"
#include "game/model/LevelView.h"
#include "support/Scenarios.h"
#include "units/UnitView.h"

namespace {

struct UnitAt {
    const char* name;
    int column, row;  // cells of a 9 × 9 room whose centre cell (4, 4) is the origin
};
struct NearestCase {
    const char* name;
    std::vector<UnitAt> units;  // in the order the level lists them
    std::vector<std::string> listed;
};
void PrintTo(const NearestCase& c, std::ostream* os) {
    *os << c.name;
}

std::string RoomWith(const std::vector<UnitAt>& units) {
    std::string text = R"({"Duration": 30, "cellSize": 1, "map": ["#########", "#.......#",
        "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########"],
        "units": [)";
    for (size_t i = 0; i < units.size(); ++i) {
        text += i ? ", " : "";
        text += "{\"name\": \"" + std::string(units[i].name) + "\", \"cell\": [" +
                std::to_string(units[i].column) + ", " + std::to_string(units[i].row) + "]}";
    }
    return text + "]}";
}

class LevelViewNearestTest : public ::testing::TestWithParam<NearestCase> {};

}  // namespace

TEST_P(LevelViewNearestTest, NearestUnitSwapsIntoFirstPlace) {
    const NearestCase& c = GetParam();
    TestSupport::Scenario scenario(RoomWith(c.units), false);
    std::vector<Game::LevelView*> views = Engine::FindObjectsOfType<Game::LevelView>();
    ASSERT_EQ(views.size(), 1u);
    std::vector<std::string> listed;
    for (const auto& unit : views.front()->Units)
        listed.push_back(unit->GetGameObject().Name());
    EXPECT_EQ(listed, c.listed);
}

// Squared distances from the origin: (6, 4), (4, 2) and (2, 4) are 4 away, (2, 2) is 8; the
// cells stay clear of the walls, which would push a unit off its cell centre.
INSTANTIATE_TEST_SUITE_P(Units, LevelViewNearestTest,
                         ::testing::Values(NearestCase{"AlreadyFirst",
                                                       {{"S", 4, 4}, {"A", 6, 4}, {"B", 2, 2}},
                                                       {"S", "A", "B"}},
                                           NearestCase{"ListedLaterSwapsWithTheFirst",
                                                       {{"A", 6, 4}, {"B", 2, 2}, {"S", 4, 4}},
                                                       {"S", "B", "A"}},
                                           NearestCase{"TieKeepsTheFirstInPlace",
                                                       {{"A", 6, 4}, {"B", 4, 2}, {"C", 2, 2}},
                                                       {"A", "B", "C"}},
                                           NearestCase{"TieAfterTheFirstTakesTheEarlierOne",
                                                       {{"C", 2, 2}, {"A", 6, 4}, {"B", 2, 4}},
                                                       {"A", "C", "B"}}),
                         [](const auto& info) { return std::string(info.param.name); });
