#include "bots/HideBot.h"

#include <algorithm>
#include <cmath>

#include "bots/Geometry.h"

namespace Bots {
namespace {
using Engine::Vec2;

constexpr float kPlanEvery = 0.4f;
// A sighting this fresh says where the seeker is now; an older one only where it was.
constexpr float kSightingLasts = 0.75f;
// How near by the ways the seeker may come before the bot moves off (its circle sees 3 m).
constexpr float kCloseIn = 4.5f;
// Metres of walking the bot looks at for a way out when it has to break away.
constexpr float kFlightReach = 5.0f;
// A flight is kept up this long before the bot thinks again.
constexpr float kFleeAtLeast = 1.0f;
// Where an off-screen seeker is taken to be, beyond the edge of the screen the arrow points
// at.
constexpr float kBeyondTheEdge = 3.0f;
// A door's leaf is pushed by a body within this reach of it; passing it costs the bot these
// metres (it makes a sound the seeker follows).
constexpr float kDoorReach = 0.7f, kRiskDoor = 3.0f;
// How long after the bot took a coin or freed a hider the seeker may come to the spot, and how
// much that spoils the hideouts round it.
constexpr float kSoundDrawsSeeker = 10.0f, kNearOwnSound = 10.0f;
// Coins and cages the bot goes for: how far it walks, how far the seeker must be. A coin
// close by is taken when the seeker is out of sight, if its spot is a quiet one.
constexpr float kCoinReach = 8.0f, kRescueReach = 12.0f, kSafeFromSeeker = 10.0f;
constexpr float kCoinAtHand = 2.5f, kQuiet = 0.3f;
// A coin or cage the bot stood at stays out of its plans this long (it may not be there to
// take).
constexpr float kVisitForgotten = 10.0f;
// A better hideout must beat the one the bot stands at by this much before it moves again.
constexpr float kStayUnlessBetterBy = 3.0f;
// Metres of walking worth one point of a hideout's score.
constexpr float kWalkCost = 0.5f;
// How far a roaming seeker sees around the ways it walks (its circle).
constexpr float kSeekerSight = 3.0f;
// How much being in a roaming seeker's view weighs against a hideout, in points.
constexpr float kExposureWeight = 20.0f;
// Ways are weighed by their danger: metres added per step near the seeker (falling off over
// kRiskRadius) and under a cone.
constexpr float kRiskNearSeeker = 3.0f, kRiskRadius = 7.0f, kRiskUnderCone = 6.0f;
}  // namespace

void HideBot::Reset() {
    *this = HideBot();
}

void HideBot::Remember(const ScreenView& seen) {
    bool sighted = false;
    for (const SeenUnit& u : seen.units)
        if (u.seeker && !u.caught && !u.mine) {
            seekerKnown_ = sighted = true;
            seeker_ = u.position;
            seekerHeading_ = u.heading;
            seekerSeenAt_ = seen.time;
        }
    // Off the screen, the HUD's arrow says which way it is: just beyond the edge, as far as
    // the bot can tell, and not seen just now.
    if (!sighted && seen.seekerArrow) {
        seekerKnown_ = true;
        seeker_ = seen.arrowAt + seen.arrowDirection * kBeyondTheEdge;
        seekerSeenAt_ = std::max(seekerSeenAt_, seen.time - kSightingLasts);
    }
    doors_ = seen.doors;
    cones_ = seen.cones;
    for (const SeenCone& cone : cones_)
        for (Vec2 end : cone.rim)
            coneReach_ = std::max(coneReach_, Vec2::Distance(cone.apex, end));
    coins_ = seen.coins;
    cages_.clear();
    for (const SeenUnit& u : seen.units)
        if (u.caught && !u.mine && !u.seeker) cages_.push_back(u.position);
}

bool HideBot::Recent(float now) const {
    return seekerKnown_ && now - seekerSeenAt_ < kSightingLasts;
}

bool HideBot::UnderAnyCone(Vec2 p, float margin) const {
    for (const SeenCone& cone : cones_)
        if (UnderCone(cone, p, margin)) return true;
    return false;
}

bool HideBot::InDanger(const WalkMap& map, Vec2 me, float now) const {
    if (UnderAnyCone(me, 1.0f)) return true;
    if (!Recent(now)) return false;
    const int at = map.CellOf(me);
    if (at >= 0 && fromSeeker_[size_t(at)] < kCloseIn) return true;
    const Vec2 toMe = me - seeker_;
    const float distance = toMe.Length();
    if (distance < 1e-3f) return true;
    const bool facing = Vec2::Dot(HeadingDirection(seekerHeading_), toMe / distance) > 0.2f;
    return facing && distance < coneReach_ + 1.5f && map.ClearSight(seeker_, me);
}

bool HideBot::Safe(const WalkMap& map, int cell, float now) const {
    const Vec2 p = map.CentreOf(cell);
    if (UnderAnyCone(p, 1.0f)) return false;
    // Only a seeker in sight and far away leaves the way clear.
    return Recent(now) && fromSeeker_[size_t(cell)] >= kSafeFromSeeker;
}

int HideBot::BestFlight(const WalkMap& map) const {
    const Vec2 facing = HeadingDirection(seekerHeading_);
    int best = -1;
    float bestScore = -1e9f;
    for (int c = 0; c < map.CellCount(); ++c) {
        const float walk = plain_[size_t(c)];
        if (walk > kFlightReach) continue;
        const Vec2 p = map.CentreOf(c);
        float score = std::min(fromSeeker_[size_t(c)], 15.0f) - 0.6f * walk;
        if (seekerKnown_) {
            if (!map.ClearSight(seeker_, p)) score += 6;
            const Vec2 d = p - seeker_;
            const float length = d.Length();
            // The seeker walks and looks ahead: in front of it is where it comes.
            if (length > 1e-3f) score -= 5 * std::max(0.0f, Vec2::Dot(facing, d / length));
        }
        if (UnderAnyCone(p, 1.0f)) score -= 25;
        if (score > bestScore) bestScore = score, best = c;
    }
    return best;
}

float HideBot::HideoutScore(const WalkMap& map, int cell, float now) const {
    const Vec2 p = map.CentreOf(cell);
    float score = -kExposureWeight * traffic_[size_t(cell)] + 2 * map.Shelter(cell);
    if (seekerKnown_) {
        const bool recent = Recent(now);
        score += std::min(fromSeeker_[size_t(cell)], 15.0f) * (recent ? 0.6f : 0.2f);
        if (recent && !map.ClearSight(seeker_, p)) score += 2;
    }
    if (UnderAnyCone(p, 1.0f)) score -= 30;
    // Where the bot just made a sound (a coin, a rescue) is where the seeker comes next.
    for (const Visit& v : visited_)
        if (now - v.time < kSoundDrawsSeeker)
            score -=
                kNearOwnSound * std::max(0.0f, 1 - Vec2::Distance(p, v.position) / kRiskRadius);
    return score - kWalkCost * plain_[size_t(cell)];
}

int HideBot::BestHideout(const WalkMap& map, float now, float& bestScore) const {
    const WalkGrid& g = map.Grid();
    int best = -1;
    bestScore = -1e9f;
    // Every other cell each way is fine enough for a spot to stand at.
    for (int r = 0; r < g.rows; r += 2)
        for (int c = 0; c < g.columns; c += 2) {
            const int cell = g.Index(c, r);
            if (!map.Walkable(cell) || plain_[size_t(cell)] == WalkMap::kUnreachable) continue;
            const float score = HideoutScore(map, cell, now);
            if (score > bestScore) bestScore = score, best = cell;
        }
    return best;
}

bool HideBot::WeighRisk(const WalkMap& map, float now) {
    risk_.assign(size_t(map.CellCount()), 0.0f);
    bool any = false;
    // Each weight falls on the cells round its source only: a square of them is looked at.
    const WalkGrid& g = map.Grid();
    auto around = [&](Vec2 centre, float radius, auto&& weigh) {
        const int c0 = std::max(0, int((centre.x - radius - g.origin.x) / g.cell));
        const int c1 = std::min(g.columns - 1, int((centre.x + radius - g.origin.x) / g.cell));
        const int r0 = std::max(0, int((centre.y - radius - g.origin.y) / g.cell));
        const int r1 = std::min(g.rows - 1, int((centre.y + radius - g.origin.y) / g.cell));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const int cell = g.Index(c, r);
                const float w = weigh(map.CentreOf(cell));
                if (w > 0) risk_[size_t(cell)] += w, any = true;
            }
    };
    if (seekerKnown_ && now - seekerSeenAt_ < 3 * kSightingLasts)
        around(seeker_, kRiskRadius, [&](Vec2 p) {
            return kRiskNearSeeker * std::max(0.0f, 1 - Vec2::Distance(p, seeker_) / kRiskRadius);
        });
    for (const SeenCone& cone : cones_)
        around(cone.apex, cone.reach + 0.5f,
               [&](Vec2 p) { return UnderCone(cone, p, 0.5f) ? kRiskUnderCone : 0.0f; });
    // Pushing a door is heard.
    for (const SeenDoor& door : doors_)
        around((door.hinge + door.end) * 0.5f,
               Vec2::Distance(door.hinge, door.end) * 0.5f + kDoorReach, [&](Vec2 p) {
                   return DistanceToSegment(p, door.hinge, door.end) < kDoorReach ? kRiskDoor
                                                                                  : 0.0f;
               });
    return any;
}

void HideBot::GoTo(const WalkMap& map, Aim aim, int cell, Vec2 point) {
    aim_ = aim;
    goal_ = cell;
    goalPoint_ = point;
    arrived_ = false;
    map.WayTo(cell, previous_, way_);
}

bool HideBot::Still(const std::vector<Vec2>& points, Vec2 p) {
    return std::any_of(points.begin(), points.end(),
                       [&](Vec2 q) { return Vec2::Distance(p, q) < 0.5f; });
}

void HideBot::KeepWay(const WalkMap& map, float now) {
    // The way in hand is kept while none of it runs near where the seeker was just seen: a
    // way chosen anew each time would swing between the two sides of a wall.
    bool endangered = way_.empty() || way_.back() != goal_;
    if (!endangered && Recent(now))
        for (int cell : way_)
            if (risk_[size_t(cell)] >= 0.5f * kRiskNearSeeker) {
                endangered = true;
                break;
            }
    if (endangered) map.WayTo(goal_, previous_, way_);
}

bool HideBot::Visited(Vec2 p, float now) const {
    return std::any_of(visited_.begin(), visited_.end(), [&](const Visit& v) {
        return Vec2::Distance(v.position, p) < 0.5f && now - v.time < kVisitForgotten;
    });
}

void HideBot::Plan(const ScreenView& now, const WalkMap& map, Vec2 me) {
    if (traffic_.size() != size_t(map.CellCount())) {
        map.Exposure(traffic_, kSeekerSight, coneReach_);
    }
    // How far each cell is, and the ways there that keep clear of the seeker.
    if (WeighRisk(map, now.time)) {
        map.DistancesFrom(me, plain_);
        map.DistancesFrom(me, fromMe_, &previous_, &risk_);
    } else {
        map.DistancesFrom(me, plain_, &previous_);
        fromMe_ = plain_;
    }
    if (seekerKnown_)
        map.DistancesFrom(seeker_, fromSeeker_);
    else
        fromSeeker_.assign(size_t(map.CellCount()), 20.0f);

    // A flight is seen through before anything else is thought of.
    if (aim_ == Aim::Flee && now.time < fleeUntil_ && goal_ >= 0 &&
        Vec2::Distance(me, goalPoint_) > 0.5f) {
        KeepWay(map, now.time);
        return;
    }
    if (InDanger(map, me, now.time)) {
        const int flight = BestFlight(map);
        if (flight >= 0) {
            GoTo(map, Aim::Flee, flight, map.CentreOf(flight));
            fleeUntil_ = now.time + kFleeAtLeast;
        }
        return;
    }
    // The nearest by the ways of the cages and coins within reach that are safe to visit.
    auto nearest = [&](const std::vector<Vec2>& points, float reach, bool coins, int& cell,
                       Vec2& point) {
        float bestWalk = reach;
        cell = -1;
        for (Vec2 p : points) {
            const int c = map.NearestWalkable(p);
            if (c < 0 || Visited(p, now.time) || plain_[size_t(c)] > bestWalk) continue;
            // A coin close by in a quiet spot is taken while the seeker is nowhere near.
            const bool atHand = coins && plain_[size_t(c)] <= kCoinAtHand &&
                                traffic_[size_t(c)] < kQuiet && !UnderAnyCone(p, 1.0f) &&
                                (!seekerKnown_ || fromSeeker_[size_t(c)] >= kSafeFromSeeker);
            if (!atHand && !Safe(map, c, now.time)) continue;
            bestWalk = plain_[size_t(c)];
            cell = c;
            point = p;
        }
        return cell >= 0;
    };
    // A cage or coin set out for is gone on to while it is there and stays clear.
    if ((aim_ == Aim::Rescue || aim_ == Aim::Coin) && goal_ >= 0 &&
        Still(aim_ == Aim::Rescue ? cages_ : coins_, goalPoint_) &&
        !UnderAnyCone(goalPoint_, 1.0f) &&
        (!Recent(now.time) || fromSeeker_[size_t(goal_)] >= 0.7f * kSafeFromSeeker)) {
        KeepWay(map, now.time);
        return;
    }
    int cell;
    Vec2 point;
    if (nearest(cages_, kRescueReach, false, cell, point))
        return GoTo(map, Aim::Rescue, cell, point);
    if (nearest(coins_, kCoinReach, true, cell, point)) return GoTo(map, Aim::Coin, cell, point);

    float score;
    const int best = BestHideout(map, now.time, score);
    if (best < 0) return;
    if (aim_ == Aim::Hide && goal_ >= 0 && !UnderAnyCone(goalPoint_, 1.0f) &&
        HideoutScore(map, goal_, now.time) + kStayUnlessBetterBy >= score) {
        if (!arrived_) KeepWay(map, now.time);
        return;
    }
    GoTo(map, Aim::Hide, best, map.CentreOf(best));
}

StickInput HideBot::Play(const ScreenView& now, const ScreenView& seen, const WalkMap& map) {
    const SeenUnit* mine = now.Mine();
    if (!mine || mine->caught || now.panel != Panel::Game || map.Empty()) {
        aim_ = Aim::None;
        goal_ = -1;
        return StickInput::Release();
    }
    Remember(seen);
    const Vec2 me = mine->position;
    if (now.time >= nextPlan_) {
        Plan(now, map, me);
        nextPlan_ = now.time + kPlanEvery;
    }
    // Standing, the thumb stays on the stick: lifting it and pushing again would be a new
    // start, which the seeker hears.
    if (goal_ < 0) return StickInput::Rest(mine->heading);
    const float reach = aim_ == Aim::Rescue ? 0.15f : aim_ == Aim::Coin ? 0.4f : 0.35f;
    if (!arrived_ && Vec2::Distance(me, goalPoint_) < reach) {
        if (aim_ == Aim::Coin || aim_ == Aim::Rescue) {
            visited_.push_back({goalPoint_, now.time});
            // Straight on to what comes next, without stopping (a new start would be heard).
            Plan(now, map, me);
            nextPlan_ = now.time + kPlanEvery;
        } else {
            arrived_ = true;
        }
    }
    if (arrived_ || goal_ < 0) return StickInput::Rest(mine->heading);
    const Vec2 target = map.ClearWalk(me, goalPoint_) ? goalPoint_ : map.SteerPoint(me, way_);
    return StickInput::Towards(me, target);
}

}  // namespace Bots
