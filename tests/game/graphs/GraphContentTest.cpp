// The shipped content as it is on disk: every graph file loads, and every unit of every level
// file runs a graph that loads, with its points on the walkable area.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NavMesh.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "units/UnitView.h"
#include "units/graphs/GraphLibrary.h"
#include "units/graphs/NodeTypes.h"
#include "units/nodes/Node.h"
#include "units/nodes/PathToNode.h"

namespace {
namespace fs = std::filesystem;

// Lists the .json files directly inside one content folder, without descending into subfolders.
// Directory iteration has no defined order, so the paths are sorted to keep runs and test order
// the same on each machine. A missing folder throws from the iterator instead of giving an empty
// list.
std::vector<fs::path> FilesIn(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(HIDESEEK_CONTENT_DIR) / folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Returns the whole file as text. A file that cannot be opened gives an empty string and no error,
// so the failure shows up later, in the parser.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GraphContentTest, EveryGraphFileLoadsSaysWhatItDoesAndTheLibraryUsesEveryNodeType) {
    // Start from an emptied library, so that the loads below do not lean on graphs that an earlier
    // test left behind.
    Game::Graphs::GraphLibrary::Clear();
    std::vector<fs::path> files = FilesIn("graphs");
    ASSERT_GE(files.size(), 8u);
    std::set<std::string> used;
    // Each file is read twice: here as plain JSON for its description and node names, and through
    // the library to prove that it loads.
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        SCOPED_TRACE(name);
        Engine::Json doc = Engine::Json::Parse(Read(file), file.string());
        // The assertion ends the whole test, so files later in the order go unchecked once a
        // description is missing.
        ASSERT_TRUE(doc["description"].IsString()) << "a graph says what it does";
        EXPECT_GE(doc["description"].AsString().size(), 20u);
        // Stays null when Get throws. The failure is then recorded and the loop goes on to the
        // next file, so one broken graph does not hide others.
        const Game::Graphs::BehaviourGraph* graph = nullptr;
        EXPECT_NO_THROW(graph = &Game::Graphs::GraphLibrary::Get(name));
        if (!graph) continue;
        for (const Engine::Json& state : doc["states"].Elements()) {
            // A state's node is written either as a bare type name or as an object with a "type"
            // entry; both forms count as a use of that type.
            Engine::Json node = state["node"];
            used.insert(node.IsString() ? node.AsString() : node["type"].AsString());
        }
    }
    // The reverse check: a node type that is registered but absent from the files collected above
    // fails here by name.
    for (const Game::Graphs::NodeType& type : Game::Graphs::NodeTypes())
        EXPECT_TRUE(used.count(type.name)) << type.name << " is in no shipped graph";
}

// Runs once per level file, the parameter being the file name with its extension. Each run gets a
// reset runtime on the virtual clock with the game content installed into it.
class LevelContentTest : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        Engine::Runtime::Reset(Engine::ClockMode::Virtual);
        Engine::LogConsole::SetEchoToStderr(false);
        Game::GameContent::Install();
    }
    void TearDown() override { Engine::Runtime::Reset(); }
};

TEST_P(LevelContentTest, EveryUnitNamesAGraphThatLoadsWithItsRoutePointsOnTheWalkableArea) {
    const fs::path file = fs::path(HIDESEEK_CONTENT_DIR) / "levels" / GetParam();
    const std::string source = "levels/" + GetParam();
    Game::Level::LevelFile level = Game::Level::LevelFile::Parse(Read(file), source);
    // Checked on the parsed data before anything is built, so a unit without a graph is reported
    // with its place in the level file.
    for (const Game::Level::UnitSpec& unit : level.units)
        EXPECT_FALSE(unit.graph.empty()) << unit.where << ": " << unit.name << " names no graph";

    Engine::Scene& scene = Engine::SceneManager::CreateScene(file.stem().string());
    ASSERT_NO_THROW(Game::Level::BuildLevel(level, scene));
    std::vector<Game::UnitView*> units;
    for (Engine::GameObject* root : scene.RootObjects())
        for (Game::UnitView* u : root->GetComponentsInChildren<Game::UnitView>())
            units.push_back(u);
    // Units are gathered from the whole scene tree; an equal count shows that building neither
    // dropped a unit nor added one. It also keeps an empty list from passing the loop below.
    ASSERT_EQ(units.size(), level.units.size());
    for (Game::UnitView* unit : units) {
        SCOPED_TRACE(unit->GetGameObject().Name());
        // No frame has run yet, so the controller must already be in place when BuildLevel
        // returns.
        const auto& controller = unit->_enemyBehaviour->Controller();
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->name, unit->BehaviourGraph);
        for (const Engine::AnimatorState& state : controller->layers.at(0).states)
            for (const auto& behaviour : state.behaviours)
                if (auto* path = dynamic_cast<const Game::Enemy::PathToNode*>(behaviour.get())) {
                    // Only nodes that walk to a fixed position are looked at, and only in the
                    // first layer. The point may miss the walkable area by the 0.1 tolerance.
                    const Engine::Vec3 p = path->Position();
                    EXPECT_TRUE(Engine::NavMesh::IsOnWalkableArea(p, 0.1f))
                        << "state " << state.name << " walks to " << p.x << ", " << p.z
                        << ", off the walkable area";
                }
    }
}

std::vector<std::string> LevelFiles() {
    std::vector<std::string> names;
    for (const fs::path& file : FilesIn("levels"))
        names.push_back(file.filename().string());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelContentTest, testing::ValuesIn(LevelFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names may not contain a dot, so the extension is cut off.
                             return fs::path(info.param).stem().string();
                         });

}  // namespace
