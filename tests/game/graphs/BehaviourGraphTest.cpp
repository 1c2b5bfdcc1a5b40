// Behaviour graph files: what a well-formed graph turns into, and how a malformed one (or a
// level's bad use of one) is reported.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fstream>

#include "app/GameContent.h"
#include "engine/AnimatorController.h"
#include "engine/Content.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "support/TempDir.h"
#include "units/graphs/BehaviourGraph.h"
#include "units/graphs/GraphLibrary.h"
#include "units/nodes/Node.h"

namespace {
using Game::Graphs::BehaviourGraph;

// Passed to Parse as the origin of the text. No file of this name is opened here; the tests look
// for it at the start of error messages.
constexpr const char* kSource = "graphs/test.json";

// Roam is listed first but the entry is Home, so a test can tell the two apart. The setting "spot"
// gives only a kind, "vector", and so has no default, while the other three have one. "next", a
// bare state name and a full object are three ways to write a transition.
const char* kGraph = R"({
  "description": "every kind of node, setting and transition",
  "settings": {"wait": 2, "home": [1, 0, 2], "spot": "vector", "look": true},
  "parameters": {"look": {"type": "bool", "default": "$look"},
                 "laps": {"type": "int", "default": 3}, "calm": 0.5, "go": {"type": "trigger"}},
  "entry": "Home",
  "states": [
    {"name": "Roam", "node": {"type": "GoToRandomPointInRadiusNode", "radius": 3}, "next": "Home"},
    {"name": "Home", "node": {"type": "PathToNode", "position": "$home"},
     "transitions": [
       {"to": "Look", "conditions": [{"parameter": "look", "mode": "If"}]},
       {"to": "Spot", "exitTime": 0.5,
        "conditions": [{"parameter": "laps", "mode": "Greater", "threshold": 2},
                       {"parameter": "calm", "mode": "Less", "threshold": 1}]},
       "Roam"]},
    {"name": "Look", "node": {"type": "RotateByNode", "angle": -90}, "next": "Wait"},
    {"name": "Wait", "node": {"type": "TimeNode", "time": "$wait"}, "next": "Spot"},
    {"name": "Spot", "node": {"type": "PathToNode", "position": "$spot"}, "next": "Listen"},
    {"name": "Listen", "node": {"type": "RotateToPlayerNode", "time": 0}, "next": "Chase"},
    {"name": "Chase", "node": "GoToLastSeePlayerPositionNode", "next": "Patrol"},
    {"name": "Patrol", "node": {"type": "PathToRandomPositionNode"}}
  ]
})";

// Cells map to (10 × column, 0, 100 × row), so a converted point is easy to recognise.
Engine::Vec3 TestCell(Engine::Vec2 cell) {
    // The two factors differ, so swapped axes would show: cell (2, 3) gives (20, 0, 300), while a
    // swap would give (30, 0, 200).
    return {cell.x * 10, 0, cell.y * 100};
}

// Problems come back as text instead of failing here, so a wrong count or type shows up in the
// caller's comparison next to the expected node.
std::string NodeText(const Engine::AnimatorState& state) {
    if (state.behaviours.size() != 1)
        return "expected one node, found " + std::to_string(state.behaviours.size());
    auto node = std::dynamic_pointer_cast<const Game::Enemy::Node>(state.behaviours.front());
    return node ? node->ToString() : "not a behaviour node";
}

// Catches DataError alone, so any other exception leaves the helper and fails the test. Success
// gives the text "no error", which tests compare against directly.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Engine::DataError& e) {
        return e.what();
    }
    return "no error";
}

// Checks of a built level name where a node's setting was written.
TEST(BehaviourGraphTest, ANodeSettingIsPlacedAtTheOverrideTheDefaultOrTheLiteral) {
    BehaviourGraph graph = BehaviourGraph::Parse(kGraph, kSource, "test");
    // Gives "spot" and "wait" but not "home", so the cases below cover an override with and
    // without a default behind it, and a default left in force.
    const Engine::Json overrides =
        Engine::Json::Parse(R"({"spot": [5, 0, 5], "wait": 1})", "levels/L.json");
    // The place is where the value in force was written: the level's override wins over the
    // graph's default, and a literal points into the node itself. Look is the third state, hence
    // index 2 in its path.
    struct {
        const char* state;
        const char* where;
    } cases[] = {
        {"Spot", "levels/L.json: at /spot"},              // a required setting the level gives
        {"Wait", "levels/L.json: at /wait"},              // an overridden default
        {"Home", "graphs/test.json: at /settings/home"},  // the graph's default
        {"Look", "graphs/test.json: at /states/2/node/angle"},  // a literal
    };
    for (const auto& c : cases) {
        const std::optional<Engine::Json> place = graph.FieldPlace(c.state, overrides);
        // Stops the test before the optional is read, since the next line dereferences it.
        ASSERT_TRUE(place) << c.state;
        EXPECT_EQ(place->Where(), c.where) << c.state;
    }
    EXPECT_FALSE(graph.FieldPlace("Chase", overrides));  // no setting
    // A state the graph doesn't have gives an empty result, just like a node without a setting,
    // and not an error.
    EXPECT_FALSE(graph.FieldPlace("Nowhere", overrides));
}

TEST(BehaviourGraphTest, AGraphBecomesItsStatesNodesAndTransitionsInOrderWithTheLevelsSettings) {
    BehaviourGraph graph = BehaviourGraph::Parse(kGraph, kSource, "test");
    // The names come in the order of the file. Sorted, they would start with "home".
    EXPECT_EQ(graph.SettingNames(), (std::vector<std::string>{"wait", "home", "spot", "look"}));
    // Each override takes its own route: "wait" replaces a default of 2, "spot" is a map cell that
    // needs converting, and "look" reaches a parameter's default through "$look".
    Engine::Json overrides = Engine::Json::Parse(
        R"({"wait": 5, "spot": {"cell": [2, 3]}, "look": false})", "levels/L.json");
    auto controller = graph.Instantiate(overrides, TestCell, "levels/L.json: at /units/1");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->name, "test");
    ASSERT_EQ(controller->layers.size(), 1u);
    const Engine::AnimatorLayer& layer = controller->layers.front();
    // Comes from "entry"; the first state listed is Roam.
    EXPECT_EQ(layer.defaultState, "Home");

    struct Expected {
        const char* name;
        const char* node;
        std::vector<std::string> to;
    };
    // Rows follow the order of the file. Wait shows the override 5 and not the default 2, Spot
    // shows cell [2, 3] after TestCell, and Home keeps its default because the level doesn't set
    // it. Patrol has no way out, so its list is empty.
    const Expected expected[] = {
        {"Roam", "(GoToRandomPointInRadiusNode) Radius: 3", {"Home"}},
        {"Home", "(PathToNode) Position: (1.00, 0.00, 2.00)", {"Look", "Spot", "Roam"}},
        {"Look", "(RotateByNode) Angle: -90", {"Wait"}},
        {"Wait", "(TimeNode) Time: 5", {"Spot"}},
        {"Spot", "(PathToNode) Position: (20.00, 0.00, 300.00)", {"Listen"}},
        {"Listen", "(RotateToPlayerNode) Time: 0", {"Chase"}},
        {"Chase", "(GoToLastSeePlayerPositionNode)", {"Patrol"}},
        {"Patrol", "(PathToRandomPositionNode)", {}},
    };
    // The loop below indexes the expected rows by state number, so a different count has to stop
    // the test here.
    ASSERT_EQ(layer.states.size(), std::size(expected));
    for (size_t i = 0; i < layer.states.size(); ++i) {
        const Engine::AnimatorState& state = layer.states[i];
        SCOPED_TRACE(state.name);
        EXPECT_EQ(state.name, expected[i].name);
        EXPECT_EQ(NodeText(state), expected[i].node);
        std::vector<std::string> to;
        // Destinations are gathered in order and compared as a whole, because a state's
        // transitions must keep the order of the file.
        for (const auto& t : state.transitions) {
            to.push_back(t.destination);
            EXPECT_TRUE(t.hasExitTime) << "a node holds its state until it lets go";
        }
        EXPECT_EQ(to, expected[i].to);
    }

    // Index 1 is Home, the one state with several transitions: 0 leads to Look, 1 to Spot and 2 to
    // Roam.
    const auto& home = layer.states[1].transitions;
    // The file gives no exit time for this transition, so it gets 1.
    EXPECT_EQ(home[0].exitTime, 1);
    ASSERT_EQ(home[0].conditions.size(), 1u);
    EXPECT_EQ(home[0].conditions[0].parameter, "look");
    EXPECT_EQ(home[0].conditions[0].mode, Engine::AnimatorConditionMode::If);
    // 0.5 has an exact float value, so a plain equality check works here.
    EXPECT_EQ(home[1].exitTime, 0.5f);
    ASSERT_EQ(home[1].conditions.size(), 2u);
    EXPECT_EQ(home[1].conditions[0].mode, Engine::AnimatorConditionMode::Greater);
    EXPECT_EQ(home[1].conditions[0].threshold, 2);
    EXPECT_EQ(home[1].conditions[1].parameter, "calm");
    EXPECT_EQ(home[1].conditions[1].mode, Engine::AnimatorConditionMode::Less);
    // Written in the file as the bare name "Roam", which makes a transition with no conditions.
    EXPECT_TRUE(home[2].conditions.empty());

    using T = Engine::AnimatorParameterType;
    // Parameters also keep the order of the file, so the indexes below stand for look, laps, calm
    // and go.
    ASSERT_EQ(controller->parameters.size(), 4u);
    EXPECT_EQ(controller->parameters[0].name, "look");
    EXPECT_EQ(controller->parameters[0].type, T::Bool);
    EXPECT_FALSE(controller->parameters[0].defaultBool) << "the level's override reaches it";
    EXPECT_EQ(controller->parameters[1].type, T::Int);
    EXPECT_EQ(controller->parameters[1].defaultInt, 3);
    // "calm" is written as the bare number 0.5, which is short for a float parameter with that
    // default.
    EXPECT_EQ(controller->parameters[2].type, T::Float);
    EXPECT_EQ(controller->parameters[2].defaultFloat, 0.5f);
    EXPECT_EQ(controller->parameters[3].type, T::Trigger);
}

TEST(BehaviourGraphTest, OverridesMakeAControllerOfTheirOwnAndLeaveTheSharedDefaultAlone) {
    BehaviourGraph graph = BehaviourGraph::Parse(R"({
      "settings": {"wait": 2},
      "states": [{"name": "Wait", "node": {"type": "TimeNode", "time": "$wait"}, "next": "Wait"}]
    })",
                                                 kSource, "plain");
    auto shared = graph.Instantiate();
    // Compares pointers, so it holds only if both calls return the very same controller.
    EXPECT_EQ(graph.Instantiate(), shared) << "units without overrides share one controller";
    EXPECT_EQ(shared->layers[0].defaultState, "") << "no entry: the first state";
    auto own = graph.Instantiate(Engine::Json::Parse(R"({"wait": 7})", "levels/L.json"));
    EXPECT_NE(own, shared);
    EXPECT_EQ(NodeText(own->layers[0].states[0]), "(TimeNode) Time: 7");
    // Read after the second controller was made with 7: the shared one must still say 2, or one
    // level's override would reach every unit using the default.
    EXPECT_EQ(NodeText(shared->layers[0].states[0]), "(TimeNode) Time: 2");
}

TEST(BehaviourGraphTest, ARequiredSettingMustComeFromTheLevel) {
    BehaviourGraph graph = BehaviourGraph::Parse(kGraph, kSource, "test");
    // Passes no overrides at all, so "spot" has no value from anywhere. The level has no line for
    // it either, so the message points at the unit.
    std::string error =
        ErrorOf([&] { graph.Instantiate({}, TestCell, "levels/L.json: at /units/3"); });
    EXPECT_NE(error.find("levels/L.json: at /units/3"), std::string::npos) << error;
    // The message has to give the name and the kind of value, so that a level's author knows what
    // to add.
    EXPECT_NE(error.find("\"spot\" (a vector [x, y, z])"), std::string::npos) << error;
    // Checked alone, the file is fine: the value is the level's to give.
    EXPECT_EQ(ErrorOf([&] { BehaviourGraph::Parse(kGraph, kSource, "test"); }), "no error");
}

// One malformed graph text and the pieces its message must contain. Parts are listed one by one,
// so the wording between them can change without breaking the test.
struct Malformed {
    // Becomes part of the test's name, so it must be unique in the suite and use only letters,
    // digits and underscores.
    std::string label;
    std::string text;
    std::vector<std::string> expected;  // each must be in the message
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Malformed. A
// case is then shown by its label and not by its contents.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.label;
}

// A one-state graph around `node`, with the settings {"wait": 2, "home": [0, 0, 1]}.
std::string WithNode(const std::string& node, const std::string& rest = "\"next\": \"A\"") {
    // Both arguments are raw JSON, so a node given as a bare name needs its own quotes. With the
    // default rest the state leads back to itself, and "A" is the only valid target. "wait" is a
    // number and "home" a vector, which lets a case refer to a setting of the wrong kind.
    return R"({"settings": {"wait": 2, "home": [0, 0, 1]}, "states": [{"name": "A", "node": )" +
           node + ", " + rest + "}]}";
}

class MalformedGraphTest : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedGraphTest, NamesTheFileThePlaceAndWhatWasExpected) {
    const Malformed& m = GetParam();
    std::string error = ErrorOf([&] { BehaviourGraph::Parse(m.text, kSource, "test"); });
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check. It also fails for "no error", which means a text that parses can't slip through.
    EXPECT_EQ(error.rfind(kSource, 0), 0u) << error;
    for (const std::string& part : m.expected)
        EXPECT_NE(error.find(part), std::string::npos)
            << "expected \"" << part << "\" in: " << error;
}

// A valid node, for the cases where the fault lies in the transitions.
const std::string kTime = R"({"type": "TimeNode", "time": 1})";

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedGraphTest,
    testing::Values(
        Malformed{"NotJson", "{\"states\": [\n  {\"name\": \"A\",,}", {"line 2, column"}},
        Malformed{"NotAnObject", "[1, 2]", {"expected a behaviour graph object"}},
        Malformed{"NoStates", R"({"description": "x"})", {"missing member \"states\""}},
        Malformed{"EmptyStates",
                  R"({"states": []})",
                  {"at /states", "expected a non-empty array of states"}},
        Malformed{
            "UnknownTopMember",
            R"({"states": [{"name": "A", "node": "PathToRandomPositionNode"}], "start": "A"})",
            {"at /start", "unknown member \"start\"", "entry"}},
        Malformed{
            "EntryToAMissingState",
            R"({"entry": "B", "states": [{"name": "A", "node": "PathToRandomPositionNode"}]})",
            {"at /entry", "unknown entry state \"B\"", "(expected one of: A)"}},
        Malformed{"StateWithoutNode",
                  R"({"states": [{"name": "A"}]})",
                  {"at /states/0", "missing member \"node\""}},
        Malformed{"DuplicateState",
                  R"({"states": [{"name": "A", "node": "PathToRandomPositionNode"},
                                 {"name": "A", "node": "PathToRandomPositionNode"}]})",
                  {"at /states/1/name", "duplicate state name \"A\"", "/states/0/name"}},
        Malformed{"UnknownNodeType",
                  WithNode(R"("WaitNode")"),
                  {"at /states/0/node", "unknown node type \"WaitNode\"", "TimeNode",
                   "PathToRandomPositionNode"}},
        Malformed{"NodeWithoutItsSetting",
                  WithNode(R"("TimeNode")"),
                  {"at /states/0/node", "TimeNode needs its time"}},
        Malformed{"UnknownNodeSetting",
                  WithNode(R"({"type": "TimeNode", "time": 1, "tme": 2})"),
                  {"at /states/0/node/tme", "unknown member \"tme\"", "time"}},
        Malformed{"SettingOnANodeWithoutOne",
                  WithNode(R"({"type": "PathToRandomPositionNode", "radius": 2})"),
                  {"at /states/0/node/radius", "unknown member \"radius\""}},
        Malformed{"NextToAMissingState",
                  WithNode(kTime, R"("next": "Nowhere")"),
                  {"at /states/0/next", "unknown state \"Nowhere\"", "(expected one of: A)"}},
        Malformed{"TransitionToAMissingState",
                  WithNode(kTime, R"("transitions": ["A", {"to": "Nowhere"}])"),
                  {"at /states/0/transitions/1/to", "unknown state \"Nowhere\""}},
        Malformed{"NextAndTransitions",
                  WithNode(kTime, R"("next": "A", "transitions": ["A"])"),
                  {"at /states/0/next", "either \"next\" or \"transitions\""}},
        Malformed{"NumberOfTheWrongType",
                  WithNode(R"({"type": "TimeNode", "time": "soon"})"),
                  {"at /states/0/node/time", "expected a number or a \"$setting\""}},
        Malformed{"VectorOfTheWrongShape",
                  WithNode(R"({"type": "PathToNode", "position": [1, 2]})"),
                  {"at /states/0/node/position", "expected a vector [x, y, z]"}},
        Malformed{"NegativeTime",
                  WithNode(R"({"type": "TimeNode", "time": -1})"),
                  {"at /states/0/node/time", "seconds of 0 or more", "state \"A\""}},
        Malformed{"NegativeTimeFromASetting",
                  R"({"settings": {"wait": -0.5}, "states": [{"name": "A",
                      "node": {"type": "RotateToPlayerNode", "time": "$wait"}}]})",
                  {"at /settings/wait", "seconds of 0 or more", "RotateToPlayerNode"}},
        Malformed{"ZeroRadius",
                  WithNode(R"({"type": "GoToRandomPointInRadiusNode", "radius": 0})"),
                  {"at /states/0/node/radius", "radius in metres above 0"}},
        Malformed{"TimeBeyondFloatRange",
                  WithNode(R"({"type": "TimeNode", "time": 1e39})"),
                  {"at /states/0/node/time", "at most 600"}},
        Malformed{"AngleOfThousandsOfTurns",
                  WithNode(R"({"type": "RotateByNode", "angle": 1e30})"),
                  {"at /states/0/node/angle", "from -3600 to 3600 degrees"}},
        Malformed{"RadiusWiderThanALevel",
                  WithNode(R"({"type": "GoToRandomPointInRadiusNode", "radius": 1000})"),
                  {"at /states/0/node/radius", "at most 100"}},
        Malformed{
            "SettingOfTheWrongKind",
            WithNode(R"({"type": "TimeNode", "time": "$home"})"),
            {"at /states/0/node/time", "the setting \"home\" is a vector", "expected a number"}},
        Malformed{"UndefinedSetting",
                  WithNode(R"({"type": "TimeNode", "time": "$wiat"})"),
                  {"at /states/0/node/time", "unknown setting \"$wiat\"", "$wait, $home"}},
        Malformed{
            "SettingWithABadDefault",
            R"({"settings": {"wait": "soon"}, "states": [{"name": "A", "node": "PathToRandomPositionNode"}]})",
            {"at /settings/wait", "expected a default value"}},
        Malformed{"ExitTimeOutOfRange",
                  WithNode(kTime, R"("transitions": [{"to": "A", "exitTime": 0}])"),
                  {"at /states/0/transitions/0/exitTime", "above 0 and at most 1"}},
        Malformed{
            "ConditionOnAMissingParameter",
            WithNode(
                kTime,
                R"("transitions": [{"to": "A", "conditions": [{"parameter": "brave", "mode": "If"}]}])"),
            {"at /states/0/transitions/0/conditions/0/parameter", "unknown parameter \"brave\""}},
        Malformed{
            "ConditionModeThatDoesNotFit",
            R"({"parameters": {"laps": {"type": "int"}}, "states": [{"name": "A", "node": "PathToRandomPositionNode",
                      "transitions": [{"to": "A", "conditions": [{"parameter": "laps", "mode": "If"}]}]}]})",
            {"at /states/0/transitions/0/conditions/0/mode", "does not fit the int parameter"}},
        Malformed{
            "UnknownParameterType",
            R"({"parameters": {"laps": {"type": "long"}}, "states": [{"name": "A", "node": "PathToRandomPositionNode"}]})",
            {"at /parameters/laps/type", "unknown parameter type \"long\""}}),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.label; });

// Level files that misuse a graph: the level load fails, naming the file and the unit.
class LevelGraphErrorTest : public testing::Test {
  protected:
    void SetUp() override {
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        // The loads below fail on purpose, so their log lines are kept off the test output.
        Engine::LogConsole::SetEchoToStderr(false);
        Game::GameContent::Install();
    }
    // GoogleTest calls this even after a failed ASSERT, so the runtime is reset whichever way a
    // test ends.
    void TearDown() override { Engine::Runtime::Reset(); }

    // A small room whose second unit, "Lurker", carries `unit` (its graph and settings).
    static std::string Level(const std::string& unit) {
        // Lurker comes second, so its errors are placed at /units/1. Counting from 0, both cells
        // lie on open floor: [3, 1] is column 3 of row 1. An empty `unit` adds nothing after the
        // cell, which keeps the JSON valid.
        return R"({"Duration": 30, "map": ["#######", "#.....#", "#.....#", "#######"],
          "units": [{"name": "Seeker", "cell": [3, 1]},
                    {"name": "Lurker", "cell": [1, 2])" +
               (unit.empty() ? "" : ", " + unit) + "}]}";
    }
    // Parsing and building both happen inside ErrorOf, so an error from either step is returned.
    // Each call creates a scene of its own, which lets one test try many levels.
    static std::string LoadError(const std::string& unit) {
        return ErrorOf([&] {
            Engine::Scene& scene = Engine::SceneManager::CreateScene("Test");
            Game::Level::BuildLevel(Game::Level::LevelFile::Parse(Level(unit), "levels/Test.json"),
                                    scene);
        });
    }
};

TEST_F(LevelGraphErrorTest, AnUnknownGraphOrABadOverrideFailsTheLoadNamingTheUnit) {
    // Names such as "hider-wandr" and "raduis" are misspelt on purpose, and the message must offer
    // the right one. An override with a bad value is placed at that setting, while the missing
    // "pointB" can only be placed at the unit. A graph name with a path in it is refused like any
    // unknown name.
    struct {
        std::string unit;
        std::vector<std::string> expected;
    } cases[] = {
        {R"("graph": "hider-wandr")",
         {"at /units/1/graph", "unknown behaviour graph \"hider-wandr\"", "hider-wander"}},
        {R"("graph": "../levels/Level1")", {"at /units/1/graph", "unknown behaviour graph"}},
        {R"("graph": "hider-wander", "settings": {"radius": "far"})",
         {"at /units/1/settings/radius", "expected a number", "\"hider-wander\""}},
        {R"("graph": "hider-wander", "settings": {"raduis": 2})",
         {"at /units/1/settings/raduis", "unknown setting \"raduis\"", "radius (a number)"}},
        {R"("graph": "hider-wander", "settings": {"wait": -1})",
         {"at /units/1/settings/wait", "seconds of 0 or more"}},
        {R"("graph": "hider-wander", "settings": {"radius": 0})",
         {"at /units/1/settings/radius", "above 0"}},
        {R"("graph": "hider-route", "settings": {"pointA": {"cell": [1, 1]}})",
         {"at /units/1", "\"pointB\"", "hider-route"}},
        {R"("graph": "hider-route", "settings": {"pointA": {"cell": [1]}, "pointB": [0, 0, 0]})",
         {"at /units/1/settings/pointA/cell", "expected a map cell [column, row]"}},
        {R"("graph": "hider-route", "settings": {"pointA": {"row": 1}, "pointB": [0, 0, 0]})",
         {"at /units/1/settings/pointA/row", "unknown member \"row\""}},
        // No graph named: the role's default graph takes the overrides.
        {R"("settings": {"radius": true})", {"at /units/1/settings/radius", "expected a number"}},
    };
    for (const auto& c : cases) {
        std::string error = LoadError(c.unit);
        SCOPED_TRACE(c.unit);
        // The message must begin with the level file, since the mistake is in the level and not in
        // the graph it names.
        EXPECT_EQ(error.rfind("levels/Test.json", 0), 0u) << error;
        EXPECT_NE(error.find("unit \"Lurker\""), std::string::npos) << error;
        for (const std::string& part : c.expected)
            EXPECT_NE(error.find(part), std::string::npos)
                << "expected \"" << part << "\" in: " << error;
    }
    // The counterpart of the cases above: the same room with a valid override loads, so their
    // errors come from the graph and settings they give.
    EXPECT_EQ(LoadError(R"("graph": "hider-wander", "settings": {"radius": 1})"), "no error");
}

// Here the level is right and the graph file is wrong, so the message has to carry both places.
// The test points the content root at a temporary folder that holds one broken graph.
TEST_F(LevelGraphErrorTest, AMalformedGraphFileFailsTheLoadNamingTheUnitAndTheGraphFile) {
    TestSupport::TempDir content;
    std::filesystem::create_directories(content.Path() / "graphs");
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the load reads it.
    std::ofstream(content.Path() / "graphs" / "broken.json")
        << R"({"states": [{"name": "A", "node": "SleepNode"}]})";
    // Kept for two uses: as the source of the seeker's graph, and to put the root back afterwards.
    const std::filesystem::path shipped = Engine::Content::Root();
    // The seeker keeps its default graph.
    std::filesystem::copy_file(shipped / "graphs" / "seeker-patrol.json",
                               content.Path() / "graphs" / "seeker-patrol.json");
    // Switched only once both graph files are in place, because the load below looks for them
    // under this root.
    Engine::Content::SetRoot(content.Path());
    std::string error = LoadError(R"("graph": "broken")");
    // Put back before the checks, so a failed one can't leave later tests reading the temporary
    // folder.
    Engine::Content::SetRoot(shipped);
    // Drops the graphs the library holds, so that none read from the temporary folder is used by a
    // later test.
    Game::Graphs::GraphLibrary::Clear();
    // All four parts must be in the one message: the unit's place and name from the level, then
    // the place and the cause inside the graph file.
    for (const char* part :
         {"levels/Test.json: at /units/1/graph", "unit \"Lurker\"",
          "graphs/broken.json: at /states/0/node", "unknown node type \"SleepNode\""})
        EXPECT_NE(error.find(part), std::string::npos)
            << "expected \"" << part << "\" in: " << error;
}

}  // namespace
