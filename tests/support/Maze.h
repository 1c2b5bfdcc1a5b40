#pragma once
// Generated maze levels for load and frame-cost measurements and for tests of crowds larger
// than the shipped levels: R × R rooms of 8 × 8 m, half-metre walls on the room boundaries
// and a 2 m doorway in every inner room side, so every room reaches its four neighbours.
// Units and coins stand at random room points; the level goes through the level-file
// reader and builder like any designed level.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace Game {
class UnitView;
}

namespace TestSupport {

struct MazeLayout {
    int rooms = 4;  // per side
    int hiders = 10;
    int coins = 20;
    uint32_t seed = 1;
};

class MazeGrid {
  public:
    static constexpr float kCellSize = 0.5f;
    static constexpr int kRoomCells = 16;  // one room and one wall line
    static constexpr float kRoomSize = kRoomCells * kCellSize;

    explicit MazeGrid(int rooms) : rooms_(rooms), cells_(rooms * kRoomCells + 1) {}
    int Rooms() const { return rooms_; }
    int Cells() const { return cells_; }
    bool IsWall(int column, int row) const;
    // A random point of a random room, 1 + 6u metres from the room's corner on each axis,
    // as a fractional map cell and as a world point (the map is centred on the origin).
    Engine::Vec2 RoomPointCell(std::mt19937& rng) const;
    Engine::Vec3 CellToWorld(Engine::Vec2 cell) const;
    Engine::Vec3 RoomPoint(std::mt19937& rng) const { return CellToWorld(RoomPointCell(rng)); }

  private:
    int rooms_;
    int cells_;
};

// Level-file text: "Seeker" and "Hider0".. "Hider<n-1>" (default graphs), and the coins.
std::string MazeLevelText(const MazeLayout& layout);

// Resets the engine, installs the content's layers and graphs and builds the maze into an
// in-memory scene (read, built and baked in the constructor). With `assignRoles` "Seeker"
// becomes the seeker (radars on) and every hider goes to the layer "Victim".
class MazeScenario {
  public:
    explicit MazeScenario(const MazeLayout& layout, bool assignRoles = true);
    ~MazeScenario();
    MazeScenario(const MazeScenario&) = delete;
    MazeScenario& operator=(const MazeScenario&) = delete;

    const MazeGrid& Grid() const { return grid_; }
    Engine::Scene& Scene() const { return *scene_; }
    // The seeker first, then the hiders in level order.
    const std::vector<Engine::Ref<Game::UnitView>>& Units() const { return units_; }
    // Seconds the level took to read, build and bake.
    double LoadSeconds() const { return loadSeconds_; }

  private:
    MazeGrid grid_;
    Engine::Ref<Engine::Scene> scene_;
    std::vector<Engine::Ref<Game::UnitView>> units_;
    double loadSeconds_ = 0;
};

}  // namespace TestSupport
