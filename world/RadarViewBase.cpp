/*
 * Takes a radar view from early storage through its first enable to the alternate-frame redraw.
 * Reserve sizes the arrays; later the view asks NeedsSetUp, fills _vertices and _uvs, and calls
 * FinishSetUp, which sizes the working arrays from them. CastAndDraw then turns linecast lengths
 * into _tempVertices, and FirstVictim tests those same shortened rays, so what is seen agrees with
 * the shape last computed.
 */
#include "world/RadarViewBase.h"

#include <stdexcept>
#include <string>

#include "core/utilities/MathUtil.h"
#include "core/utils/LayerUtils.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "world/RadarCore.h"

namespace Game {

void RadarViewBase::SetDrawing(const RadarDrawingDef& def) {
    _meshFilter = def.meshFilter;
    _meshRenderer = def.meshRenderer;
}

void RadarViewBase::Reserve(const char* meshName, size_t vertices, size_t indices) {
    for (auto* v : {&_vertices, &_tempVertices, &_rayEnds})
        v->reserve(vertices);
    _rayHits.reserve(vertices);
    for (auto* v : {&_uvs, &_tempUvs})
        v->reserve(vertices);
    for (auto* v : {&_distances, &_tempDistances, &_linecastDistances})
        v->reserve(vertices);
    _triangles.reserve(indices);
    if (vertices < 3) return;
    // The mesh's own arrays, sized once with a placeholder fan.
    _readyMesh = std::make_shared<Engine::Mesh>(meshName);
    const std::vector<Engine::Vec3> positions(vertices);
    const std::vector<Engine::Vec2> uvs(vertices);
    // Cut down to whole triangles, 24 indices for a fan of ten vertices. All are 0, an index that
    // exists at any vertex count reaching this line.
    std::vector<int> fan(indices - indices % 3, 0);
    _readyMesh->SetVertices(positions);
    _readyMesh->SetUv(uvs);
    _readyMesh->SetTriangles(fan);
}

bool RadarViewBase::NeedsSetUp(const char* type) const {
    // Filled _vertices mark the set-up as done. The view fills them after this check, so a throw
    // below leaves them empty and the next enable tries again.
    if (!_vertices.empty()) return false;
    if (!_meshFilter)
        throw std::runtime_error(std::string(type) + " on " + GetGameObject().Path() +
                                 ": expected a mesh filter");
    return true;
}

void RadarViewBase::FinishSetUp(const char* meshName, std::span<const int> triangles) {
    const size_t count = _vertices.size();
    _distances.assign(count, 0);
    _tempDistances.assign(count, 0);
    _tempVertices = _vertices;
    _tempUvs.assign(count, {0, 0});
    _linecastDistances.assign(count, 0);
    _rayEnds.assign(count, {0, 0, 0});
    _rayHits.assign(count, {});
    _layerMask = Utils::LayerUtils::GetRadarAllLayerMask();
    _victimLayerMask = Utils::LayerUtils::GetVictimLayerMask();
    _isEven = Utilities::MathUtil::RandomBool();
    // Vertex 0 is the apex and keeps length 0. The others get their full local length: a corner at
    // (2.5, 0, 4.5) gives about 5.15.
    for (size_t i = 1; i < count; ++i)
        _distances[i] = _vertices[i].Length();
    _mesh = RadarCore::MakeMesh(meshName, _vertices, _uvs, triangles, *_meshFilter,
                                std::move(_readyMesh));
}

void RadarViewBase::LateUpdate() {
    if (RadarCore::SkipsFrame(_isEven, Engine::Time::frameCount())) return;
    UpdateMesh();
}

void RadarViewBase::CastAndDraw(Engine::Vec3 start, const RadarCore::UvRule& rule) {
    const Engine::Transform& transform = GetTransform();
    // On false the temp arrays and the uploaded mesh stay as the last redraw left them.
    if (!RadarCore::CastRays(start, transform, _vertices, _linecastDistances, _tempDistances,
                             _layerMask, {_rayEnds, _rayHits}, _linecastCount))
        return;
    RadarCore::Shorten(_vertices, _uvs, _distances, _linecastDistances, _tempVertices, _tempUvs,
                       rule);
    RadarCore::Upload(*_mesh, *_meshFilter, _mesh, _tempVertices, _tempUvs);
}

Engine::Collider* RadarViewBase::FirstVictim(Engine::Vec3 start, int first, int last) const {
    return RadarCore::FirstVictim(start, GetTransform(), _tempVertices, first, last,
                                  _victimLayerMask, _rayEnds, _linecastCount);
}

}  // namespace Game
