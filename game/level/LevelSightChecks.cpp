#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/utils/LayerUtils.h"
#include "engine/CapsuleCollider.h"
#include "engine/Physics.h"
#include "engine/Transform.h"
#include "game/level/LevelChecks.h"
#include "game/level/UnitBuilder.h"
#include "units/UnitView.h"
#include "world/CircleRadarView.h"
#include "world/RadarView.h"

namespace Game::Level::Checks {
namespace {
using Engine::Vec2;
using Engine::Vec3;

// Rays over each radar's sight: denser than the radars' own, so a body between two of their
// rays still counts (they turn, the body moves).
constexpr int kSightRays = 32;
// A linecast that meets a unit's body is carried on past it, at most this often.
constexpr int kMaxBodiesOnARay = 16;

// Where a radar's ray stops: at the first wall or door; the bodies of units do not stop it
// (the radars never cut at hiders, and the seeker's own body is behind the cone's apex).
Vec3 CutAtWalls(Vec3 start, Vec3 end) {
    const uint32_t mask = Utils::LayerUtils::GetRadarAllLayerMask();
    Vec3 from = start;
    for (int i = 0; i < kMaxBodiesOnARay; ++i) {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Linecast(from, end, hit, mask)) return end;
        if (!dynamic_cast<Engine::CapsuleCollider*>(hit.collider)) return hit.point;
        from = hit.point;
    }
    return from;
}

float GroundDistanceToSegment(Vec2 p, Vec3 a3, Vec3 b3) {
    const Vec2 a{a3.x, a3.z}, b{b3.x, b3.z};
    const Vec2 ab = b - a;
    const float lengthSq = Vec2::Dot(ab, ab);
    const float t = lengthSq > 0 ? std::clamp(Vec2::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f) : 0;
    return (p - (a + ab * t)).Length();
}

using Rays = std::vector<std::pair<Vec3, Vec3>>;

Rays ConeRays(const RadarView& cone) {
    const Engine::Transform& t = cone.GetTransform();
    const Vec3 start = t.Position();
    Rays rays;
    for (int k = 0; k <= kSightRays; ++k) {
        const float x = cone._size.x * (2 * float(k) / kSightRays - 1);
        rays.push_back({start, CutAtWalls(start, t.TransformPoint({x, 0, cone._size.y}))});
    }
    return rays;
}

Rays CircleRays(const CircleRadarView& circle) {
    const Engine::Transform& t = circle.GetTransform();
    const Vec3 start = t.Position();
    Rays rays;
    for (int k = 0; k < kSightRays; ++k) {
        const float a = 6.2831855f * float(k) / kSightRays;
        const Vec3 local{circle._radius * std::sin(a), 0, circle._radius * std::cos(a)};
        rays.push_back({start, CutAtWalls(start, t.TransformPoint(local))});
    }
    return rays;
}

bool OnAnyRay(Vec2 body, const Rays& rays) {
    for (const auto& [a, b] : rays)
        if (GroundDistanceToSegment(body, a, b) <= kUnitRadius) return true;
    return false;
}

}  // namespace

void CheckFirstSight(const BuiltLevel& level, Findings& out) {
    const UnitView* seeker = level.built.units[level.seeker];
    if (!seeker) return;
    const RadarView* cone = seeker->_radar.Get();
    const CircleRadarView* circle = seeker->_circleRadar.Get();
    const Rays coneRays = cone ? ConeRays(*cone) : Rays{};
    const Rays circleRays = circle ? CircleRays(*circle) : Rays{};
    const UnitSpec& s = level.file.units[level.seeker];
    for (size_t i = 0; i < level.file.units.size(); ++i) {
        const UnitView* hider = level.built.units[i];
        if (i == level.seeker || !hider) continue;
        const Vec2 body = hider->Position();
        if (OnAnyRay(body, coneRays))
            out.Error(level.UnitPlace(i),
                      "the hider stands in the seeker's vision cone at the start (unit " +
                          Quoted(s.name) + " faces heading " + Num(s.heading) + " from " +
                          CellText(s.cell) + "): it would be caught at once");
        else if (OnAnyRay(body, circleRays))
            out.Error(level.UnitPlace(i),
                      "the hider stands within the seeker's circle radar at the start (" +
                          Num(circle->_radius) + " m around unit " + Quoted(s.name) +
                          "): it would be caught at once");
    }
}

}  // namespace Game::Level::Checks
