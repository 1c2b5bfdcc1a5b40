#pragma once
// Base of everything drawn in the 3D scene: a material list and the enabled flag.
//
// The renderer may rely on: CollectActive lists exactly the renderers that are enabled and
// whose objects are active in the hierarchy, in the order they became so; the pointers are
// valid until the end of the current frame. Materials() may hold null entries (skip them).

#include <memory>
#include <vector>

#include "engine/Collider.h"  // Bounds
#include "engine/Component.h"
#include "engine/Material.h"

namespace Engine {

using MaterialList = std::vector<std::shared_ptr<Material>>;

class Renderer : public Behaviour {
  public:
    ~Renderer() override;

    const MaterialList& Materials() const { return materials_; }
    void SetMaterials(MaterialList materials) { materials_ = std::move(materials); }
    // The first material; null when the list is empty.
    std::shared_ptr<Material> SharedMaterial() const;
    // Replaces the first material (adds one to an empty list).
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // Local-space bounds of what is drawn, and the world-space box around them.
    virtual Bounds LocalBounds() const = 0;
    Bounds WorldBounds() const;

    // Every active, enabled renderer of the loaded scenes; `out` is cleared first.
    static void CollectActive(std::vector<Renderer*>& out);

  protected:
    Renderer() = default;
    void CopyRendererSettings(Renderer& into) const { into.materials_ = materials_; }
    void OnEnable() override;
    void OnDisable() override;

  private:
    MaterialList materials_;
};

}  // namespace Engine
