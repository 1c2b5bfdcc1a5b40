#pragma once
// Finding the way on the map as a person reads it: walking distances over the floor, the
// way to a spot, whether a straight walk or a glance between two points stays on the floor,
// and whether a point lies under a drawn cone.

#include <limits>
#include <span>
#include <vector>

#include "bots/ScreenView.h"

namespace Bots {

class WalkMap {
  public:
    static constexpr float kUnreachable = std::numeric_limits<float>::infinity();

    void Reset(WalkGrid grid);
    const WalkGrid& Grid() const { return grid_; }
    bool Empty() const { return grid_.Empty(); }
    int CellCount() const { return grid_.columns * grid_.rows; }

    // The cell under a ground point; -1 off the map.
    int CellOf(Engine::Vec2 p) const;
    Engine::Vec2 CentreOf(int cell) const;
    bool Walkable(int cell) const { return cell >= 0 && grid_.walkable[size_t(cell)] != 0; }
    // The walkable cell nearest to p (within a few metres); -1 when none.
    int NearestWalkable(Engine::Vec2 p) const;

    // Walking distances in metres from p to every cell (kUnreachable where none leads), and
    // for each cell the cell before it on a shortest way (-1 at the start and off the way).
    // `penalty`, when given, adds its metres for every step into a cell, so that the ways
    // go round the cells it marks.
    void DistancesFrom(Engine::Vec2 p, std::vector<float>& distance,
                       std::vector<int>* previous = nullptr,
                       const std::vector<float>* penalty = nullptr) const;
    // The cells of the way to `target` from the start of `previous`, start first; empty when
    // the target cannot be reached.
    void WayTo(int target, const std::vector<int>& previous, std::vector<int>& way) const;
    // The farthest point of `way` (within `reach` cells of its start) that a straight walk
    // from p reaches without leaving the floor: where to steer now.
    Engine::Vec2 SteerPoint(Engine::Vec2 p, std::span<const int> way, int reach = 16) const;

    bool ClearWalk(Engine::Vec2 a, Engine::Vec2 b) const;
    bool ClearSight(Engine::Vec2 a, Engine::Vec2 b) const;
    // How much each cell is in view of a seeker that roams the level: one that walks from
    // place to place (places spread over the level), sees `walkSight` metres around itself
    // as it walks and looks all round `stopSight` metres at each place it reaches; walls
    // block its view at the places. From 0 (never in view) to 1 (the most seen cell).
    void Exposure(std::vector<float>& exposure, float walkSight, float stopSight) const;
    // Walls around a cell within `radius` cells, as a share of the cells looked at: how
    // sheltered a spot is.
    float Shelter(int cell, int radius = 2) const;

  private:
    void ComputeExposure(std::vector<float>& exposure, float walkSight, float stopSight) const;
    bool AlongLine(Engine::Vec2 a, Engine::Vec2 b, const std::vector<uint8_t>& ok) const;

    WalkGrid grid_;
    // Reused by DistancesFrom: (distance, cell) pairs of the open list.
    mutable std::vector<std::pair<float, int>> heap_;
};

// Whether p lies in the fan of a drawn cone, or within `margin` metres of it.
bool UnderCone(const SeenCone& cone, Engine::Vec2 p, float margin = 0);

}  // namespace Bots
