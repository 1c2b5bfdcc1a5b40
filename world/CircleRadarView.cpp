#include "world/CircleRadarView.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/utilities/MathUtil.h"
#include "core/utils/LayerUtils.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "world/RadarCore.h"

namespace Game {

void CircleRadarView::OnEnable() {
    if (!_vertices.empty()) return;
    if (!_meshFilter)
        throw std::runtime_error("CircleRadarView on " + GetGameObject().Path() +
                                 ": expected a mesh filter");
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
    _distances.assign(count, 0);
    _tempDistances.assign(count, 0);
    _tempVertices = _vertices;
    _tempUvs.assign(count, {0, 0});
    _linecastDistances.assign(count, 0);
    _layerMask = Utils::LayerUtils::GetRadarAllLayerMask();
    _victimLayerMask = Utils::LayerUtils::GetVictimLayerMask();
    _isEven = Utilities::MathUtil::RandomBool();
    std::vector<int> triangles;
    triangles.reserve(size_t(_segments) * 3);
    for (int i = 1; i < _segments; ++i)
        triangles.insert(triangles.end(), {0, i, i + 1});
    triangles.insert(triangles.end(), {0, _segments, 1});
    for (size_t i = 1; i < count; ++i)
        _distances[i] = _vertices[i].Length();
    _mesh = RadarCore::MakeMesh("CircleRadar", _vertices, _uvs, triangles, *_meshFilter);
}

void CircleRadarView::LateUpdate() {
    if (RadarCore::SkipsFrame(_isEven, Engine::Time::frameCount())) return;
    UpdateMesh();
}

void CircleRadarView::UpdateMesh() {
    if (_vertices.empty()) return;
    const Engine::Transform& transform = GetTransform();
    const Engine::Vec3 position = transform.Position();
    if (!Engine::Physics::CheckSphere(position, _radius, _layerMask) &&
        !RadarCore::AnyPositiveSum(_linecastDistances))
        return;
    if (!RadarCore::CastRays(position, transform, _vertices, _linecastDistances, _tempDistances,
                             _layerMask, _linecastCount))
        return;
    RadarCore::Shorten(_vertices, _uvs, _distances, _linecastDistances, _tempVertices, _tempUvs,
                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {_radius, _radius}});
    RadarCore::Upload(*_mesh, *_meshFilter, _mesh, _tempVertices, _tempUvs);
}

Engine::Collider* CircleRadarView::GetSeenVictim() const {
    if (_tempVertices.empty()) return nullptr;
    const Engine::Vec3 position = GetTransform().Position();
    if (!Engine::Physics::CheckSphere(position, _radius, _victimLayerMask)) return nullptr;
    return RadarCore::FirstVictim(position, GetTransform(), _tempVertices, 1, _segments,
                                  _victimLayerMask, _linecastCount);
}

}  // namespace Game
