#include "world/RadarView.h"

#include "engine/Physics.h"
#include "engine/Transform.h"
#include "world/RadarCore.h"

namespace Game {
namespace {
constexpr int kVertexCount = 10;
// Only the middle rays see; the two outer rays on each side draw the fan's width.
constexpr int kFirstSeeingRay = 3;
constexpr int kLastSeeingRay = 7;
}  // namespace

void RadarView::Setup(const RadarViewDef& def) {
    SetDrawing(def.drawing);
    _size = def.size;
    Reserve("Radar", kVertexCount, 3 * (kVertexCount - 2));
}

Engine::Vec3 RadarView::Convert(Engine::Vec3 v) const {
    return GetTransform().TransformPoint(v);
}

// The flat box over the fan's bounding rectangle; its half extents are not scaled.
bool RadarView::AnythingInBox(uint32_t layerMask) const {
    return Engine::Physics::CheckBox(Convert({0, 0, 0.5f * _size.y}), {_size.x, 0, 0.5f * _size.y},
                                     GetTransform().Rotation(), layerMask);
}

void RadarView::OnEnable() {
    if (!NeedsSetUp("RadarView")) return;
    const float x = _size.x, z = _size.y;
    _vertices = {{0, 0, 0},          {-x, 0, z}, {-0.75f * x, 0, z}, {-0.5f * x, 0, z},
                 {-0.25f * x, 0, z}, {0, 0, z},  {0.25f * x, 0, z},  {0.5f * x, 0, z},
                 {0.75f * x, 0, z},  {x, 0, z}};
    _uvs = {{0.5f, 0}, {0, 1},      {0.125f, 1}, {0.25f, 1},  {0.375f, 1},
            {0.5f, 1}, {0.625f, 1}, {0.75f, 1},  {0.875f, 1}, {1, 1}};
    // Apex first, then the vertex nearer -x, then the one nearer +x.
    int triangles[3 * (kVertexCount - 2)];
    for (int k = 1; k <= kVertexCount - 2; ++k) {
        triangles[3 * (k - 1)] = 0;
        triangles[3 * (k - 1) + 1] = k;
        triangles[3 * (k - 1) + 2] = k + 1;
    }
    FinishSetUp("Radar", triangles);
}

void RadarView::UpdateMesh() {
    if (_vertices.empty()) return;
    if (!AnythingInBox(_layerMask) && !RadarCore::AnyPositiveSum(_linecastDistances)) return;
    CastAndDraw(GetTransform().Position(), {{0.5f, 0}, {0.5f, 1}, {_size.x, _size.y}});
}

Engine::Collider* RadarView::GetSeenVictim() const {
    if (_tempVertices.empty() || !AnythingInBox(_victimLayerMask)) return nullptr;
    return FirstVictim(GetTransform().Position(), kFirstSeeingRay, kLastSeeingRay);
}

}  // namespace Game
