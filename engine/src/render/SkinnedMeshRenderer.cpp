/*
 * Clones a skinned renderer: the shared renderer settings first, then its own model, mesh and
 * local bounds.
 */
#include "engine/SkinnedMeshRenderer.h"

namespace Engine {

std::unique_ptr<Component> SkinnedMeshRenderer::Clone() const {
    auto copy = std::make_unique<SkinnedMeshRenderer>();
    CopyRendererSettings(*copy);
    copy->model_ = model_;
    copy->mesh_ = mesh_;
    copy->localBounds_ = localBounds_;
    return copy;
}

}  // namespace Engine
