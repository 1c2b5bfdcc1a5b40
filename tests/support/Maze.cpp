/*
 * Turns a room count and a seed into level-file text, then builds that text into a running scene.
 * The grid rules decide wall or floor for each cell, and the same grid supplies the random points
 * where units and coins go. The scenario resets the process-wide engine before building and again
 * when destroyed, so only one can be in use at a time.
 */
#include "support/Maze.h"

#include <chrono>
#include <cstdio>

#include "app/GameContent.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/level/LevelBuilder.h"
#include "game/level/LevelFile.h"
#include "units/UnitView.h"

namespace TestSupport {
namespace {
// The doorway's four cells (2 m) in a room side of 15 floor cells: the grid has no cell
// boundary at the side's middle, so the doorway sits a quarter metre off it.
constexpr int kDoorFirst = 6, kDoorLast = 9;

// Works along either axis, since wall lines repeat every 16 cells: 22 gives k = 6 and is open, 26
// gives k = 10 and is wall.
bool InDoorway(int along) {
    const int k = along % MazeGrid::kRoomCells;
    return k >= kDoorFirst && k <= kDoorLast;
}

std::string Cell(Engine::Vec2 c) {
    char text[48];
    std::snprintf(text, sizeof text, "[%.3f, %.3f]", c.x, c.y);
    return text;
}
}  // namespace

// The outer ring is tested first, so the doorway rule cannot open the maze to the outside. With
// four rooms a side, column 16 is an inner wall line: row 7 is a doorway there, row 5 is wall.
bool MazeGrid::IsWall(int column, int row) const {
    const bool outer = column == 0 || row == 0 || column == cells_ - 1 || row == cells_ - 1;
    const bool onColumnLine = column % kRoomCells == 0;
    const bool onRowLine = row % kRoomCells == 0;
    if (outer) return true;
    if (onColumnLine && onRowLine) return true;
    if (onRowLine) return !InDoorway(column);
    if (onColumnLine) return !InDoorway(row);
    return false;
}

// The offset is 2 to 14 cells from the wall line, which leaves 0.75 m between the point and the
// nearest wall face on either side.
Engine::Vec2 MazeGrid::RoomPointCell(std::mt19937& rng) const {
    std::uniform_int_distribution<int> room(0, rooms_ - 1);
    std::uniform_real_distribution<float> u(0, 1);
    const float perMetre = 1 / kCellSize;
    const float x = float(room(rng) * kRoomCells) + (1 + 6 * u(rng)) * perMetre;
    const float y = float(room(rng) * kRoomCells) + (1 + 6 * u(rng)) * perMetre;
    return {x, y};
}

// Rows grow towards -z. Four rooms give 65 cells and a half of 32, so cell (0, 0) lands at (-16,
// 0, 16).
Engine::Vec3 MazeGrid::CellToWorld(Engine::Vec2 cell) const {
    const float half = (cells_ - 1) * 0.5f;
    return {(cell.x - half) * kCellSize, 0, (half - cell.y) * kCellSize};
}

// One generator serves the seeker, the hiders and then the coins, so changing the number of hiders
// moves the coins but not the seeker.
std::string MazeLevelText(const MazeLayout& layout) {
    const MazeGrid grid(layout.rooms);
    std::mt19937 rng(layout.seed);
    std::string text;
    text.reserve(size_t(grid.Cells()) * size_t(grid.Cells() + 8) + size_t(layout.hiders) * 48);
    text += "{\n\"Duration\": 60,\n\"cellSize\": 0.5,\n\"map\": [\n";
    for (int r = 0; r < grid.Cells(); ++r) {
        text += r ? ",\n\"" : "\"";
        for (int c = 0; c < grid.Cells(); ++c)
            text += grid.IsWall(c, r) ? '#' : '.';
        text += '"';
    }
    text +=
        "\n],\n\"units\": [\n{\"name\": \"Seeker\", \"cell\": " + Cell(grid.RoomPointCell(rng)) +
        "}";
    for (int i = 0; i < layout.hiders; ++i)
        text += ",\n{\"name\": \"Hider" + std::to_string(i) +
                "\", \"cell\": " + Cell(grid.RoomPointCell(rng)) + "}";
    text += "\n],\n\"coins\": [";
    // The first coin takes no comma, so zero coins still leave a valid empty array.
    for (int i = 0; i < layout.coins; ++i)
        text += std::string(i ? ",\n" : "\n") + "{\"cell\": " + Cell(grid.RoomPointCell(rng)) + "}";
    text += "\n]\n}\n";
    return text;
}

MazeScenario::MazeScenario(const MazeLayout& layout, bool assignRoles) : grid_(layout.rooms) {
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Engine::Runtime::SetVirtualFrameRate(60);
    Engine::LogConsole::SetEchoToStderr(false);
    Engine::LogConsole::Clear();
    Engine::Random::Seed(layout.seed);
    Game::GameContent::Install();
    // A level scene alone would send itself to the shell; a stand-in keeps it here.
    Engine::SceneManager::CreateScene("Stage");
    Engine::Scene& scene = Engine::SceneManager::CreateScene("Maze");
    Engine::SceneManager::SetActiveScene(scene);
    scene_ = &scene;
    const std::string text = MazeLevelText(layout);

    // The clock covers parsing and building; the text is generated beforehand.
    const auto start = std::chrono::steady_clock::now();
    Game::Level::BuildLevel(Game::Level::LevelFile::Parse(text, "maze"), scene);
    loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (Engine::GameObject* root : scene.RootObjects())
        for (Game::UnitView* unit : root->GetComponentsInChildren<Game::UnitView>()) {
            // Inserting at the front keeps the seeker first wherever the scene walk meets it.
            const bool seeker = unit->GetGameObject().Name() == "Seeker";
            if (assignRoles) unit->SetIsVictim(!seeker);
            if (seeker)
                units_.insert(units_.begin(), unit);
            else
                units_.push_back(unit);
        }
}

MazeScenario::~MazeScenario() {
    Engine::Runtime::Reset();
}

}  // namespace TestSupport
