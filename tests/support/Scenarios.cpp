/*
 * Builds a level text into a fresh in-memory scene and gives tests handles to move its units and a
 * loose block. Construction resets the shared engine, builds the level, adds the block and then
 * assigns roles; destruction resets the engine again. Units and doors are looked up in the scene
 * on every call, and a failed lookup throws.
 */
#include "support/Scenarios.h"

#include <stdexcept>

#include "app/GameContent.h"
#include "engine/BoxCollider.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "world/DoorView.h"

namespace TestSupport {
namespace {
constexpr int kRoomCells = 21;
// The height is half the parked block's 1.4 m, so it rests on the ground. The spot is about 8.5 m
// from the origin, beyond the seeker's 4.5 m cone.
const Engine::Vec3 kParked{6, 0.7f, -6};

std::string Row(char edge, char inside) {
    return std::string(1, edge) + std::string(kRoomCells - 2, inside) + std::string(1, edge);
}

// Depth first, the object itself before its children; the first match wins and null means no
// match.
Engine::GameObject* FindIn(Engine::Transform& t, std::string_view name) {
    if (t.GetGameObject().Name() == name) return &t.GetGameObject();
    for (Engine::Transform* child : t.Children())
        if (Engine::GameObject* found = FindIn(*child, name)) return found;
    return nullptr;
}
}  // namespace

// Cells map to metres around cell [10, 10], with rows growing towards -z: the hider at [18, 18]
// stands at (8, -8) and the door at [2, 2] at (-8, 8).
std::string RoomLevelText() {
    std::string map = "\"" + Row('#', '#') + "\"";
    for (int r = 1; r < kRoomCells - 1; ++r)
        map += ",\n    \"" + Row('#', '.') + "\"";
    map += ",\n    \"" + Row('#', '#') + "\"";
    return R"({
  "Duration": 60,
  "cellSize": 1,
  "map": [
    )" + map +
           R"(
  ],
  "units": [
    {"name": "Seeker", "cell": [10, 10], "heading": 0, "radar": [4, 4.5],
     "circleRadar": {"radius": 3, "segments": 10}},
    {"name": "Hider", "cell": [18, 18]},
    {"name": "Hider2", "cell": [2, 18]},
    {"name": "Hider3", "cell": [18, 2]}
  ],
  "doors": [{"cell": [2, 2], "heading": 0}]
})";
}

Scenario::Scenario(std::string_view levelText, bool assignRoles) {
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Engine::Runtime::SetVirtualFrameRate(60);
    Engine::LogConsole::SetEchoToStderr(false);
    Engine::LogConsole::Clear();
    Engine::Random::Seed(Engine::Random::kDefaultSeed);
    Game::GameContent::Install();
    // A level scene alone would send itself to the shell; a stand-in keeps it here.
    Engine::SceneManager::CreateScene("Stage");
    Engine::Scene& scene = Engine::SceneManager::CreateScene("Room");
    Engine::SceneManager::SetActiveScene(scene);
    scene_ = &scene;
    Game::Level::BuildLevel(Game::Level::LevelFile::Parse(levelText, "scenario"), scene);

    // Added once the level is built, so the builder never sees it. The handle must be set before
    // parking, which moves the block through it.
    Engine::GameObject* block = Engine::GameObject::Create("Block", &scene);
    block->SetLayer(Engine::Layers::NameToLayer("Default"));
    block->AddComponent<Engine::BoxCollider>();
    block_ = block;
    ParkBlock();

    // Only the exact name "Seeker" makes a seeker; a custom level's other units all become hiders.
    if (assignRoles)
        for (Engine::GameObject* root : scene.RootObjects())
            for (Game::UnitView* unit : root->GetComponentsInChildren<Game::UnitView>())
                unit->SetIsVictim(unit->GetGameObject().Name() != "Seeker");
}

Scenario::~Scenario() {
    Engine::Runtime::Reset();
}

// A match without a unit component is passed over and the search goes on with the next root, not
// deeper in the same one.
Game::UnitView& Scenario::Unit(std::string_view name) const {
    for (Engine::GameObject* root : scene_->RootObjects())
        if (Engine::GameObject* found = FindIn(root->GetTransform(), name))
            if (auto* unit = found->GetComponent<Game::UnitView>()) return *unit;
    throw std::invalid_argument("scenario: no unit named " + std::string(name));
}

Engine::GameObject& Scenario::Door() const {
    for (Engine::GameObject* root : scene_->RootObjects())
        if (auto doors = root->GetComponentsInChildren<Game::DoorView>(); !doors.empty())
            return doors.front()->GetGameObject();
    throw std::invalid_argument("scenario: no door");
}

// Sets size, position and rotation together, so a heading from an earlier call does not linger
// when the argument is left out.
void Scenario::PlaceBlock(Engine::Vec3 centre, Engine::Vec3 size, float heading) const {
    block_->GetComponent<Engine::BoxCollider>()->SetSize(size);
    block_->GetTransform().SetPosition(centre);
    block_->GetTransform().SetLocalEulerAngles({0, heading, 0});
}

void Scenario::ParkBlock() const {
    PlaceBlock(kParked, {0.5f, 1.4f, 0.5f});
}

void Scenario::Put(std::string_view unit, float x, float z) const {
    Unit(unit).SetPosition({x, z});
}

// At the fixed 60 frames a second, 60 frames are one simulated second.
void Scenario::Frames(int n) const {
    Engine::Runtime::Run(n);
}

}  // namespace TestSupport
