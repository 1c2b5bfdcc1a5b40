/*
 * Answers questions of walking and seeing on a grid of square cells, each named by one index from
 * which column and row are taken as remainder and quotient by the column count. Ground points are
 * first snapped to cells; a shortest-way search spreads from there, and the predecessor table it
 * fills is what WayTo turns into a list of cells and SteerPoint into one point to head for.
 * Walking and sight share one line sampler, run over the walkable or the open cells. Exposure
 * builds on all of this, simulating ways between sample places and keeping its results. UnderCone
 * uses no grid.
 */
#include "bots/WalkMap.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "bots/Geometry.h"

namespace Bots {
namespace {
using Engine::Vec2;

// Length of a diagonal step in cells, the square root of 2.
constexpr float kDiagonal = 1.41421356f;

// Twice the signed area of the triangle spanned by a and b: the sign tells on which side of a the
// vector b lies, and 0 means they are parallel.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Inside when p is on the same side of all three edges, whichever way round the corners run; a
// zero counts for both sides, so the border belongs to the triangle. With corners (0,0), (4,0),
// (0,4), the point (1,1) gives 4, 8, 4 and is inside, while (5,1) gives 4 and -8 for the first two
// and is outside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross(b - a, p - a), d2 = Cross(c - b, p - b), d3 = Cross(a - c, p - c);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

}  // namespace

void WalkMap::Reset(WalkGrid grid) {
    grid_ = std::move(grid);
}

int WalkMap::CellOf(Vec2 p) const {
    if (Empty()) return -1;
    // Floor, not a plain cast: a cast rounds towards zero, so a point half a cell left of the
    // origin would land in column 0 instead of -1.
    const int c = int(std::floor((p.x - grid_.origin.x) / grid_.cell));
    const int r = int(std::floor((p.y - grid_.origin.y) / grid_.cell));
    return grid_.Inside(c, r) ? grid_.Index(c, r) : -1;
}

Vec2 WalkMap::CentreOf(int cell) const {
    const int c = cell % grid_.columns, r = cell / grid_.columns;
    return {grid_.origin.x + (float(c) + 0.5f) * grid_.cell,
            grid_.origin.y + (float(r) + 0.5f) * grid_.cell};
}

int WalkMap::NearestWalkable(Vec2 p) const {
    const int at = CellOf(p);
    if (Walkable(at)) return at;
    if (Empty()) return -1;
    // Worked out again because CellOf gives only -1 for a point off the map, while the rings need
    // its true column and row, which may lie outside the grid.
    const int c0 = int(std::floor((p.x - grid_.origin.x) / grid_.cell));
    const int r0 = int(std::floor((p.y - grid_.origin.y) / grid_.cell));
    int best = -1;
    float bestDistance = kUnreachable;
    // Rings outwards: a unit pressed against a wall stands just off the walkable cells.
    for (int ring = 1; ring <= 8 && best < 0; ++ring)
        for (int r = r0 - ring; r <= r0 + ring; ++r)
            for (int c = c0 - ring; c <= c0 + ring; ++c) {
                // Only the border of the square is new; its inner cells belong to earlier rings.
                // The first ring with a walkable cell ends the search, and within it the nearest
                // centre wins.
                if (std::max(std::abs(c - c0), std::abs(r - r0)) != ring) continue;
                if (!grid_.Inside(c, r) || !grid_.walkable[size_t(grid_.Index(c, r))]) continue;
                const float d = Vec2::Distance(p, CentreOf(grid_.Index(c, r)));
                if (d < bestDistance) bestDistance = d, best = grid_.Index(c, r);
            }
    return best;
}

// Dijkstra's search over eight neighbours. Distances count from the centre of the start cell, not
// from p itself. Penalties must not be negative, and their table needs an entry for each cell.
// When no walkable cell is near p, everything stays unreachable.
void WalkMap::DistancesFrom(Vec2 p, std::vector<float>& distance, std::vector<int>* previous,
                            const std::vector<float>* penalty) const {
    distance.assign(size_t(CellCount()), kUnreachable);
    if (previous) previous->assign(size_t(CellCount()), -1);
    const int start = NearestWalkable(p);
    if (start < 0) return;
    const int columns = grid_.columns;
    const std::vector<uint8_t>& walk = grid_.walkable;
    const float step = grid_.cell;
    // The standard heap functions keep the largest element in front; this comparison turns that
    // round, so the nearest cell comes out first.
    auto greater = std::greater<std::pair<float, int>>();
    heap_.clear();
    distance[size_t(start)] = 0;
    heap_.push_back({0.0f, start});
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), greater);
        auto [d, cell] = heap_.back();
        heap_.pop_back();
        // A cell is pushed again whenever a shorter way to it is found, and the old entry stays in
        // the heap. This drops such outdated entries.
        if (d > distance[size_t(cell)]) continue;
        const int c = cell % columns, r = cell / columns;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                if (dc == 0 && dr == 0) continue;
                const int nc = c + dc, nr = r + dr;
                if (!grid_.Inside(nc, nr)) continue;
                const int next = grid_.Index(nc, nr);
                if (!walk[size_t(next)]) continue;
                // No cutting a corner: both cells beside a diagonal step are floor.
                if (dc != 0 && dr != 0 &&
                    (!walk[size_t(grid_.Index(c + dc, r))] ||
                     !walk[size_t(grid_.Index(c, r + dr))]))
                    continue;
                // With cells of 0.5 m a straight step costs 0.5 and a diagonal one about 0.71. The
                // penalty is that of the cell entered, so the start cell never pays its own.
                float nd = d + step * (dc != 0 && dr != 0 ? kDiagonal : 1.0f);
                if (penalty) nd += (*penalty)[size_t(next)];
                if (nd < distance[size_t(next)]) {
                    distance[size_t(next)] = nd;
                    if (previous) (*previous)[size_t(next)] = cell;
                    heap_.push_back({nd, next});
                    std::push_heap(heap_.begin(), heap_.end(), greater);
                }
            }
    }
}

// Follows the predecessors back from the target until -1, then reverses. If 7 was reached from 4,
// and 4 from the start 1, it collects 7, 4, 1 and returns 1, 4, 7.
void WalkMap::WayTo(int target, const std::vector<int>& previous, std::vector<int>& way) const {
    way.clear();
    if (target < 0 || size_t(target) >= previous.size()) return;
    for (int cell = target; cell >= 0; cell = previous[size_t(cell)]) {
        way.push_back(cell);
        if (way.size() > previous.size()) break;  // a loop would be a fault of the caller
    }
    std::reverse(way.begin(), way.end());
}

// Tries the cells from the far end back, so the first clear one is the farthest. When none is
// clear it falls back to the second cell, without asking for a clear walk, or to the only cell of
// a one-cell way.
Vec2 WalkMap::SteerPoint(Vec2 p, std::span<const int> way, int reach) const {
    if (way.empty()) return p;
    const int last = std::min(int(way.size()) - 1, reach);
    for (int i = last; i > 0; --i) {
        const Vec2 at = CentreOf(way[size_t(i)]);
        if (ClearWalk(p, at)) return at;
    }
    return CentreOf(way[way.size() > 1 ? 1 : 0]);
}

// Samples the line at most half a cell apart, both ends included, and fails at the first sample
// off the map or on a cell not marked in `ok`. A 3 m line over 1 m cells takes 6 steps, so 7
// samples. At least one step is kept so that equal points do not divide by zero.
bool WalkMap::AlongLine(Vec2 a, Vec2 b, const std::vector<uint8_t>& ok) const {
    const float length = Vec2::Distance(a, b);
    const int steps = std::max(1, int(std::ceil(length / (grid_.cell * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
        const int cell = CellOf(a + (b - a) * (float(i) / float(steps)));
        if (cell < 0 || !ok[size_t(cell)]) return false;
    }
    return true;
}

bool WalkMap::ClearWalk(Vec2 a, Vec2 b) const {
    return AlongLine(a, b, grid_.walkable);
}

bool WalkMap::ClearSight(Vec2 a, Vec2 b) const {
    return AlongLine(a, b, grid_.open);
}

void WalkMap::Exposure(std::vector<float>& exposure, float walkSight, float stopSight) const {
    // The same level always gives the same answer, and a level is played again and again
    // (game after game, or a simulation's worker): the answers are kept.
    struct Kept {
        WalkGrid grid;
        float walkSight, stopSight;
        std::vector<float> exposure;
    };
    // Shared by all WalkMap objects. An entry matches only when both sight ranges and the grid's
    // contents are equal, so a changed wall leads to a new computation.
    static std::vector<Kept> kept;
    for (const Kept& k : kept)
        if (k.walkSight == walkSight && k.stopSight == stopSight && k.grid.cell == grid_.cell &&
            k.grid.origin == grid_.origin && k.grid.columns == grid_.columns &&
            k.grid.walkable == grid_.walkable && k.grid.open == grid_.open) {
            exposure = k.exposure;
            return;
        }
    ComputeExposure(exposure, walkSight, stopSight);
    // A few levels' worth: the oldest goes first.
    if (kept.size() >= 16) kept.erase(kept.begin());
    kept.push_back({grid_, walkSight, stopSight, exposure});
}

// Counts how often each cell would be seen along the shortest ways between sample places, and from
// how many places it is seen, then blends the two counts into a share from 0 to 1.
void WalkMap::ComputeExposure(std::vector<float>& exposure, float walkSight,
                              float stopSight) const {
    exposure.assign(size_t(CellCount()), 0.0f);
    if (Empty()) return;
    // Places every few metres stand for where a roaming seeker goes next.
    const int spacing = std::max(1, int(std::lround(4.0f / grid_.cell)));
    std::vector<int> places;
    for (int r = spacing / 2; r < grid_.rows; r += spacing)
        for (int c = spacing / 2; c < grid_.columns; c += spacing) {
            // A sample inside a wall moves to the nearest floor, so two samples can end on the
            // same cell; it is kept once.
            const int cell = NearestWalkable(CentreOf(grid_.Index(c, r)));
            if (cell >= 0 && std::find(places.begin(), places.end(), cell) == places.end())
                places.push_back(cell);
        }
    if (places.size() < 2) return;
    std::vector<float> distance;
    std::vector<int> previous;
    std::vector<float> passes(exposure.size(), 0.0f);
    for (int from : places) {
        DistancesFrom(CentreOf(from), distance, &previous);
        for (int to : places) {
            // Each ordered pair is walked, so two connected places count in both directions. Each
            // cell of the way gets one pass, both ends included.
            if (to == from || distance[size_t(to)] == kUnreachable) continue;
            for (int cell = to; cell >= 0; cell = previous[size_t(cell)])
                passes[size_t(cell)] += 1;
        }
    }
    // On its ways it sees what lies near, as far as the walls let it: each pass counts for
    // the cells around it in sight.
    std::vector<float> walked(exposure.size(), 0.0f);
    float mostWalked = 0;
    const int spread = int(std::ceil(walkSight / grid_.cell));
    for (int cell = 0; cell < CellCount(); ++cell) {
        const float n = passes[size_t(cell)];
        if (n <= 0) continue;
        const Vec2 at = CentreOf(cell);
        const int pc = cell % grid_.columns, pr = cell / grid_.columns;
        for (int r = std::max(0, pr - spread); r <= std::min(grid_.rows - 1, pr + spread); ++r)
            for (int c = std::max(0, pc - spread); c <= std::min(grid_.columns - 1, pc + spread);
                 ++c) {
                const int seen = grid_.Index(c, r);
                if (!grid_.open[size_t(seen)]) continue;
                const Vec2 p = CentreOf(seen);
                // The distance test cuts the square down to a circle and comes first, sparing the
                // costlier sight line for cells out of range.
                if (Vec2::Distance(p, at) > walkSight || !ClearSight(at, p)) continue;
                mostWalked = std::max(mostWalked, walked[size_t(seen)] += n);
            }
    }
    // At each place it looks all round, as far as the walls let it.
    std::vector<float> looked(exposure.size(), 0.0f);
    float mostLooked = 0;
    const int reach = int(std::ceil(stopSight / grid_.cell));
    for (int place : places) {
        const Vec2 at = CentreOf(place);
        const int pc = place % grid_.columns, pr = place / grid_.columns;
        for (int r = std::max(0, pr - reach); r <= std::min(grid_.rows - 1, pr + reach); ++r)
            for (int c = std::max(0, pc - reach); c <= std::min(grid_.columns - 1, pc + reach);
                 ++c) {
                const int cell = grid_.Index(c, r);
                if (!grid_.open[size_t(cell)]) continue;
                const Vec2 p = CentreOf(cell);
                if (Vec2::Distance(p, at) > stopSight || !ClearSight(at, p)) continue;
                mostLooked = std::max(mostLooked, looked[size_t(cell)] += 1);
            }
    }
    // Each count is divided by its own maximum first, so that the larger one does not drown the
    // other. A cell with 30 of 60 walked and 3 of 4 looked gets 0.5 + 0.75 = 1.25; if the highest
    // sum is 1.6, it ends at about 0.78.
    float most = 0;
    for (size_t i = 0; i < exposure.size(); ++i) {
        exposure[i] = (mostWalked > 0 ? walked[i] / mostWalked : 0) +
                      (mostLooked > 0 ? looked[i] / mostLooked : 0);
        most = std::max(most, exposure[i]);
    }
    if (most > 0)
        for (float& e : exposure)
            e /= most;
}

// The cell itself is counted, so radius 2 looks at 25 cells, and those off the map count as walls:
// a corner cell of an otherwise open map gets 16 / 25 = 0.64.
float WalkMap::Shelter(int cell, int radius) const {
    const int c0 = cell % grid_.columns, r0 = cell / grid_.columns;
    int walls = 0, all = 0;
    for (int r = r0 - radius; r <= r0 + radius; ++r)
        for (int c = c0 - radius; c <= c0 + radius; ++c) {
            ++all;
            walls += !grid_.Inside(c, r) || !grid_.open[size_t(grid_.Index(c, r))];
        }
    return all ? float(walls) / float(all) : 0;
}

// Treats the cone as a fan of triangles from the apex to neighbouring rim points, so the rim must
// be in order and hold at least two points.
bool UnderCone(const SeenCone& cone, Vec2 p, float margin) {
    const size_t n = cone.rim.size();
    if (n < 2) return false;
    // Beyond its longest ray nothing of the fan is near.
    float reach = cone.reach;
    // Without a positive stored reach, the farthest rim point takes its place.
    if (reach <= 0)
        for (Vec2 end : cone.rim)
            reach = std::max(reach, Vec2::Distance(cone.apex, end));
    if ((p - cone.apex).SqrLength() > (reach + margin) * (reach + margin)) return false;
    // A closed rim also joins its last point to the first: 8 points make 8 triangles, an open rim
    // only 7.
    const size_t pairs = cone.closed ? n : n - 1;
    for (size_t i = 0; i < pairs; ++i) {
        const Vec2 a = cone.rim[i], b = cone.rim[(i + 1) % n];
        if (InTriangle(p, cone.apex, a, b)) return true;
        if (margin > 0 &&
            (DistanceToSegment(p, cone.apex, a) <= margin || DistanceToSegment(p, a, b) <= margin))
            return true;
    }
    // The loop measures the side from the apex to the first point of each pair, so the last side
    // of an open fan is still left to check here.
    return margin > 0 && cone.closed == false &&
           DistanceToSegment(p, cone.apex, cone.rim.back()) <= margin;
}

}  // namespace Bots
