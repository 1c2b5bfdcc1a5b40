/*
 * Builds a flat fan mesh around the unit when enabled, then trims its rays to obstacles and looks
 * for hiders along them. OnEnable must have filled the arrays first: UpdateMesh and GetSeenVictim
 * both give up while theirs are empty. Each also makes one sphere check before paying for a ray
 * per segment.
 */
#include "world/CircleRadarView.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Physics.h"
#include "engine/Transform.h"
#include "world/RadarCore.h"

namespace Game {

void CircleRadarView::Setup(const CircleRadarViewDef& def) {
    SetDrawing(def.drawing);
    _radius = def.radius;
    _segments = def.segments;
    // Ten segments need 11 vertices, the centre included, and 30 triangle indices.
    if (_segments > 0) Reserve("CircleRadar", size_t(_segments) + 1, size_t(_segments) * 3);
}

void CircleRadarView::OnEnable() {
    if (!NeedsSetUp("CircleRadarView")) return;
    const size_t count = size_t(_segments) + 1;
    _vertices.assign(count, {0, 0, 0});
    _uvs.assign(count, {0.5f, 0.5f});
    // Ray 1 looks straight ahead; the angle grows toward +x and stops one step short of a turn.
    for (int i = 1; i <= _segments; ++i) {
        float theta = 2 * std::numbers::pi_v<float> * float(i - 1) / float(_segments);
        float s = std::sin(theta), c = std::cos(theta);
        _vertices[i] = {_radius * s, 0, _radius * c};
        _uvs[i] = {0.5f + 0.5f * s, 0.5f + 0.5f * c};
    }
    _triangles.clear();
    for (int i = 1; i < _segments; ++i)
        _triangles.insert(_triangles.end(), {0, i, i + 1});
    // The last triangle joins the final ray to ray 1 and closes the disc.
    _triangles.insert(_triangles.end(), {0, _segments, 1});
    FinishSetUp("CircleRadar", _triangles);
}

void CircleRadarView::UpdateMesh() {
    if (_vertices.empty()) return;
    const Engine::Vec3 position = GetTransform().Position();
    // With nothing in range, a distance left above zero still means a shortened ray, so another
    // cast must restore its full length.
    if (!Engine::Physics::CheckSphere(position, _radius, _layerMask) &&
        !RadarCore::AnyPositiveSum(_linecastDistances))
        return;
    CastAndDraw(position, {{0.5f, 0.5f}, {0.5f, 0.5f}, {_radius, _radius}});
}

Engine::Collider* CircleRadarView::GetSeenVictim() const {
    if (_tempVertices.empty()) return nullptr;
    const Engine::Vec3 position = GetTransform().Position();
    if (!Engine::Physics::CheckSphere(position, _radius, _victimLayerMask)) return nullptr;
    return FirstVictim(position, 1, _segments);
}

}  // namespace Game
