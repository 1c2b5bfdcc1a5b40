#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials: material i
// draws the whole mesh (one sub-mesh), in list order, so a second Outline material adds an
// outline around the first.

#include "engine/MeshFilter.h"
#include "engine/Renderer.h"

namespace Engine {

class MeshRenderer final : public Renderer {
  public:
    // The MeshFilter on this object, or null.
    MeshFilter* Filter() const;
    // The filter's mesh, or null.
    std::shared_ptr<Mesh> DrawnMesh() const;

    Bounds LocalBounds() const override;
    std::unique_ptr<Component> Clone() const override;
};

}  // namespace Engine
