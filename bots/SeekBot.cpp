#include "bots/SeekBot.h"

#include <algorithm>
#include <cmath>

namespace Bots {
namespace {
using Engine::Vec2;

constexpr float kPlanEvery = 0.4f;
// A floor never swept counts as swept this long before the game.
constexpr float kNeverSwept = 60.0f;
// Staleness beyond this adds nothing: every long-unseen part is as worth a look.
constexpr float kStaleCap = 45.0f;
// How long a footstep mark and a glimpse of a hider are worth going for.
constexpr float kMarkLasts = 6.0f, kGlimpseLasts = 1.5f;
// Two marks this close in place and time are one hider's.
constexpr float kSameMark = 1.0f;
constexpr float kArrive = 0.6f;
// The surroundings of a spot that count towards its staleness: a square this many metres
// from its middle to each side.
constexpr float kAreaRadius = 2.5f;
// Each look round faces two more headings, 120 degrees on each time, for this long each.
constexpr int kLookTurns = 2;
constexpr float kLookStep = 120.0f, kLookHold = 0.35f;
}  // namespace

void SeekBot::Reset() {
    *this = SeekBot();
}

void SeekBot::Sweep(const ScreenView& now, const WalkMap& map, Vec2 me) {
    const WalkGrid& g = map.Grid();
    for (const SeenCone& cone : now.cones) {
        // Only the bot's own radars say where it has looked.
        if (Vec2::Distance(cone.apex, me) > 1.5f || cone.rim.empty()) continue;
        Vec2 lo = cone.apex, hi = cone.apex;
        for (Vec2 p : cone.rim) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const int c0 = std::max(0, int((lo.x - g.origin.x) / g.cell));
        const int r0 = std::max(0, int((lo.y - g.origin.y) / g.cell));
        const int c1 = std::min(g.columns - 1, int((hi.x - g.origin.x) / g.cell));
        const int r1 = std::min(g.rows - 1, int((hi.y - g.origin.y) / g.cell));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const int cell = g.Index(c, r);
                if (UnderCone(cone, map.CentreOf(cell))) lastSwept_[size_t(cell)] = now.time;
            }
    }
}

void SeekBot::StaleAreas(float now, const WalkMap& map) {
    const WalkGrid& g = map.Grid();
    const int w = g.columns + 1;
    // A summed-area table of the staleness of the floor.
    sums_.assign(size_t(w * (g.rows + 1)), 0.0f);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const int cell = g.Index(c, r);
            const float stale =
                map.Walkable(cell) ? std::min(now - lastSwept_[size_t(cell)], kStaleCap) : 0.0f;
            sums_[size_t((r + 1) * w + c + 1)] = stale + sums_[size_t(r * w + c + 1)] +
                                                 sums_[size_t((r + 1) * w + c)] -
                                                 sums_[size_t(r * w + c)];
        }
    const int k = std::max(1, int(kAreaRadius / g.cell));
    area_.assign(size_t(map.CellCount()), 0.0f);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c) {
            const int c0 = std::max(0, c - k), c1 = std::min(g.columns, c + k + 1);
            const int r0 = std::max(0, r - k), r1 = std::min(g.rows, r + k + 1);
            // The mean staleness per square metre of the spot's surroundings.
            area_[size_t(g.Index(c, r))] =
                (sums_[size_t(r1 * w + c1)] - sums_[size_t(r0 * w + c1)] -
                 sums_[size_t(r1 * w + c0)] + sums_[size_t(r0 * w + c0)]) *
                g.cell * g.cell / (kAreaRadius * kAreaRadius * 4);
        }
}

void SeekBot::Remember(const ScreenView& seen) {
    std::erase_if(marks_, [&](const Sighting& m) { return seen.time - m.time > kMarkLasts; });
    for (const FootstepMark& f : seen.footsteps) {
        const bool known = std::any_of(marks_.begin(), marks_.end(), [&](const Sighting& m) {
            return Vec2::Distance(m.position, f.position) < kSameMark && seen.time - m.time < 1;
        });
        if (!known) marks_.push_back({f.position, seen.time});
    }
    std::erase_if(hiders_, [&](const Sighting& h) { return seen.time - h.time > kGlimpseLasts; });
    for (const SeenUnit& u : seen.units)
        if (!u.seeker && !u.caught && !u.mine) hiders_.push_back({u.position, seen.time});
}

void SeekBot::GoTo(const WalkMap& map, Aim aim, int cell, Vec2 point) {
    aim_ = aim;
    goal_ = cell;
    goalPoint_ = point;
    map.WayTo(cell, previous_, way_);
}

void SeekBot::Plan(const ScreenView& now, const WalkMap& map, Vec2 me) {
    map.DistancesFrom(me, fromMe_, &previous_);
    auto walk = [&](Vec2 p, int& cell) {
        cell = map.NearestWalkable(p);
        return cell < 0 ? WalkMap::kUnreachable : fromMe_[size_t(cell)];
    };
    // A hider in sight first, the nearest.
    float best = WalkMap::kUnreachable;
    int bestCell = -1;
    Vec2 bestPoint;
    for (const Sighting& h : hiders_) {
        int cell;
        const float d = walk(h.position, cell);
        if (d < best) best = d, bestCell = cell, bestPoint = h.position;
    }
    if (bestCell >= 0) return GoTo(map, Aim::Chase, bestCell, bestPoint);
    // Then the freshest, nearest footstep mark: a second old is worth four metres.
    for (const Sighting& m : marks_) {
        int cell;
        const float cost = walk(m.position, cell) + 4 * (now.time - m.time);
        if (cost < best) best = cost, bestCell = cell, bestPoint = m.position;
    }
    if (bestCell >= 0) return GoTo(map, Aim::Mark, bestCell, bestPoint);
    // Else the stretch of floor unseen for longest, nearer first: each spot counts the
    // staleness of the floor around it, so that the bot heads for rooms, not for cells.
    const WalkGrid& g = map.Grid();
    StaleAreas(now.time, map);
    float bestScore = 0;
    for (int r = 0; r < g.rows; r += 2)
        for (int c = 0; c < g.columns; c += 2) {
            const int cell = g.Index(c, r);
            const float d = fromMe_[size_t(cell)];
            if (!map.Walkable(cell) || d == WalkMap::kUnreachable) continue;
            const float score = area_[size_t(cell)] / (1 + d / 6);
            if (score > bestScore) bestScore = score, bestCell = cell;
        }
    if (aim_ == Aim::Sweep && goal_ >= 0) {
        // Keep going while the goal is still worth most of the best.
        if (area_[size_t(goal_)] / (1 + fromMe_[size_t(goal_)] / 6) >= 0.7f * bestScore) {
            map.WayTo(goal_, previous_, way_);
            return;
        }
    }
    if (bestCell >= 0) GoTo(map, Aim::Sweep, bestCell, map.CentreOf(bestCell));
}

StickInput SeekBot::Play(const ScreenView& now, const ScreenView& seen, const WalkMap& map) {
    const SeenUnit* mine = now.Mine();
    if (map.Empty() || now.levelId != level_ || lastSwept_.size() != size_t(map.CellCount())) {
        Reset();
        level_ = now.levelId;
        lastSwept_.assign(size_t(map.CellCount()), now.time - kNeverSwept);
    }
    if (!mine || mine->caught || now.panel != Panel::Game || map.Empty()) {
        aim_ = Aim::None;
        goal_ = -1;
        return StickInput::Release();
    }
    const Vec2 me = mine->position;
    Sweep(now, map, me);
    Remember(seen);

    if (aim_ == Aim::LookRound) {
        if (now.time < lookUntil_) return StickInput::AtHeading(lookHeading_);
        if (lookTurns_-- > 0) {
            lookHeading_ += kLookStep;
            lookUntil_ = now.time + kLookHold;
            return StickInput::AtHeading(lookHeading_);
        }
        aim_ = Aim::None;
        nextPlan_ = now.time;
    }
    if (now.time >= nextPlan_) {
        Plan(now, map, me);
        nextPlan_ = now.time + kPlanEvery;
    }
    if (goal_ < 0) return StickInput::Release();
    if (aim_ != Aim::Chase && Vec2::Distance(me, goalPoint_) < kArrive) {
        if (aim_ == Aim::Mark)
            std::erase_if(marks_, [&](const Sighting& m) {
                return Vec2::Distance(m.position, goalPoint_) < 2 * kSameMark;
            });
        aim_ = Aim::LookRound;
        goal_ = -1;
        lookTurns_ = kLookTurns;
        lookHeading_ = mine->heading + kLookStep;
        lookUntil_ = now.time + kLookHold;
        return StickInput::AtHeading(lookHeading_);
    }
    const Vec2 target = map.ClearWalk(me, goalPoint_) ? goalPoint_ : map.SteerPoint(me, way_);
    return StickInput::Towards(me, target);
}

}  // namespace Bots
