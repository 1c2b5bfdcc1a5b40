/*
 * Supplies the mesh and local bounds to draw from the MeshFilter on the same object. The filter is
 * looked up on each call and not remembered, so adding, removing or refilling it takes effect at
 * the next call.
 */
#include "engine/MeshRenderer.h"

#include "engine/GameObject.h"

namespace Engine {

MeshFilter* MeshRenderer::Filter() const {
    return GetComponent<MeshFilter>();
}

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
    MeshFilter* filter = Filter();
    return filter ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::LocalBounds() const {
    MeshFilter* filter = Filter();
    return filter && filter->SharedMesh() ? filter->SharedMesh()->GetBounds() : Bounds{};
}

std::unique_ptr<Component> MeshRenderer::Clone() const {
    auto copy = std::make_unique<MeshRenderer>();
    CopyRendererSettings(*copy);
    return copy;
}

std::unique_ptr<Component> MeshFilter::Clone() const {
    auto copy = std::make_unique<MeshFilter>();
    copy->mesh_ = mesh_;
    return copy;
}

}  // namespace Engine
