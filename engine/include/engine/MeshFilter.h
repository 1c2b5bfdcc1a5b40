#pragma once
// Hands a mesh to the MeshRenderer on the same object.

#include <memory>

#include "engine/Component.h"
#include "engine/Mesh.h"

namespace Engine {

class MeshFilter final : public Component {
  public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

    // The clone shares the mesh.
    std::unique_ptr<Component> Clone() const override;

  private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace Engine
