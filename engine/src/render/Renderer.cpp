/*
 * Gives renderers what they share: the material in the first slot, a world box around their local
 * bounds, and a place in the RenderWorld's registry while enabled. LocalBounds feeds WorldBounds,
 * which is worked out anew on each call, and CollectActive reads the registry back.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cfloat>

#include "RenderWorld.h"
#include "engine/GameObject.h"

namespace Engine {

Renderer::~Renderer() = default;

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // Only the first slot is replaced; materials after it stay.
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

Bounds Renderer::WorldBounds() const {
    Bounds local = LocalBounds();
    const Matrix4x4& m = GetTransform().LocalToWorld();
    Vec3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The bits of i choose the sign on each axis, so i = 5 is the corner (+x, -y, +z). Rotation
    // can make any corner the outermost, so all eight are tried.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? local.extents.x : -local.extents.x,
                    i & 2 ? local.extents.y : -local.extents.y,
                    i & 4 ? local.extents.z : -local.extents.z};
        Vec3 p = m.MultiplyPoint(local.center + corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Renderer::OnEnable() {
    RenderWorld::Get().renderers.Add(this);
}

void Renderer::OnDisable() {
    if (auto* world = RenderWorld::TryGet()) world->renderers.Remove(this);
}

void Renderer::CollectActive(std::vector<Renderer*>& out) {
    out.clear();
    if (auto* world = RenderWorld::TryGet())
        world->renderers.Collect(out, [](Renderer& r) { return r.IsActiveAndEnabled(); });
}

}  // namespace Engine
