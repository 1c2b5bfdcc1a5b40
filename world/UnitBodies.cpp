/*
 * Keeps one world-space box per unit body and answers cheap "could it touch" questions from them.
 * Gather must run first and again after units move; it matches _made to the level's units by index
 * and rebuilds just what the transform versions or body values show as changed. AnyNear and
 * AnyAcross test the boxes and skip entries without an owner, while IsUnitBody goes by the
 * separate list of unit objects.
 */
#include "world/UnitBodies.h"

#include <algorithm>
#include <cmath>

#include "engine/CapsuleCollider.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/model/LevelView.h"
#include "units/UnitView.h"

namespace Game {
using Engine::Vec3;

// Room for the busiest shipped level's units and more, so that no game frame grows the lists.
UnitBodies::UnitBodies() {
    constexpr size_t kRoom = 16;
    _units.reserve(kRoom);
    _made.reserve(kRoom);
}

// From the transform's matrix: the capsule's half segment turned into the world plus its
// radius on every side, as tight as the body's own bounds for an upright capsule, and a
// tenth of a millimetre more so that rounding never leaves the box smaller than the body.
Vec3 UnitBodies::Reach(const Engine::CapsuleCollider& body) {
    const Engine::Matrix4x4& m = body.GetTransform().LocalToWorld();
    float scale = 0;
    // The longest of the three axes scales the radius, so uneven scaling can only make the box
    // larger: scales 1, 2, 1 turn radius 0.5 into 1.
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::sqrt(m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] +
                                          m.m[c][2] * m.m[c][2]));
    // Half the straight part: height 2 and radius 0.5 give 0.5. A height below twice the radius
    // clamps to 0, leaving a sphere.
    Vec3 axis;
    (&axis.x)[int(body.Direction())] = std::max(0.0f, 0.5f * body.Height() - body.Radius());
    const Vec3 half = m.MultiplyVector(axis);
    const float grow = body.Radius() * scale + 1e-4f;
    return {std::fabs(half.x) + grow, std::fabs(half.y) + grow, std::fabs(half.z) + grow};
}

void UnitBodies::Gather(const LevelView& level) {
    _units.clear();
    _unknown = false;
    if (level.Id() != _level) {
        _made.clear();
        _level = level.Id();
    }
    _made.resize(level.Units.size());
    for (size_t i = 0; i < level.Units.size(); ++i) {
        Made& made = _made[i];
        // Cleared first and set again only once the box is current, so the early exits below leave
        // no stale box in play.
        made.owner = nullptr;
        const UnitView* unit = level.Units[i].Get();
        if (!unit) continue;
        _units.push_back(&unit->GetGameObject());
        const Engine::CapsuleCollider* body = unit->_capsuleCollider.Get();
        if (!body) {
            _unknown = true;
            continue;
        }
        const Engine::Transform& t = body->GetTransform();
        const int direction = int(body->Direction());
        // A changed body resets the whole entry. Its versions fall back to 0, so the tests below
        // rebuild reach and box for a transform whose versions are not 0.
        if (made.body != body->Id() || made.radius != body->Radius() ||
            made.height != body->Height() || made.center != body->Center() ||
            made.direction != direction) {
            made = {.body = body->Id(),
                    .radius = body->Radius(),
                    .height = body->Height(),
                    .center = body->Center(),
                    .direction = direction};
        }
        // The basis is looked at only when the world version differs, so a turn or rescale must
        // change both.
        if (made.worldVersion != t.WorldVersion()) {
            if (made.basisVersion != t.BasisVersion()) {
                made.reach = Reach(*body);
                made.basisVersion = t.BasisVersion();
            }
            const Vec3 centre = t.LocalToWorld().MultiplyPoint(body->Center());
            made.box = {centre - made.reach, centre + made.reach};
            made.worldVersion = t.WorldVersion();
        }
        made.owner = &unit->GetGameObject();
    }
}

bool UnitBodies::AnyNear(Vec3 centre, float radius, const Engine::GameObject* except) const {
    if (_unknown) return true;
    for (const Made& made : _made) {
        if (!made.owner || made.owner == except) continue;
        const Box& box = made.box;
        // The gap on each axis, 0 while the centre lies between the faces: a box from 1 to 2 and a
        // centre at 0.5 give 0.5. Exact touching counts as near.
        const float dx = std::max({box.lo.x - centre.x, 0.0f, centre.x - box.hi.x});
        const float dy = std::max({box.lo.y - centre.y, 0.0f, centre.y - box.hi.y});
        const float dz = std::max({box.lo.z - centre.z, 0.0f, centre.z - box.hi.z});
        if (dx * dx + dy * dy + dz * dz <= radius * radius) return true;
    }
    return false;
}

bool UnitBodies::AnyAcross(Vec3 a, Vec3 b) const {
    if (_unknown) return true;
    const Vec3 d = b - a;
    for (const Made& made : _made) {
        if (!made.owner) continue;
        const Box& box = made.box;
        // The part of the segment (0..1) inside the box on each axis, narrowed axis by axis.
        float t0 = 0, t1 = 1;
        for (int i = 0; i < 3 && t0 <= t1; ++i) {
            const float from = (&a.x)[i], along = (&d.x)[i];
            const float low = (&box.lo.x)[i], high = (&box.hi.x)[i];
            // Almost no travel on this axis, so dividing is avoided: the start is either between
            // the faces or the box is missed, and t1 = -1 ends the loop.
            if (std::fabs(along) < 1e-9f) {
                if (from < low || from > high) t1 = -1;
                continue;
            }
            // From 0 to 4 against faces 1 and 2 gives 0.25 to 0.5. If another axis gives 0.6 to
            // 0.8, t0 passes t1 and the box is missed.
            float enter = (low - from) / along, leave = (high - from) / along;
            if (enter > leave) std::swap(enter, leave);
            t0 = std::max(t0, enter);
            t1 = std::min(t1, leave);
        }
        if (t0 <= t1) return true;
    }
    return false;
}

// Matches only colliders on the unit's own object, not on a child, and includes units that have no
// body.
bool UnitBodies::IsUnitBody(const Engine::Collider& collider) const {
    return std::find(_units.begin(), _units.end(), &collider.GetGameObject()) != _units.end();
}

}  // namespace Game
