#pragma once
// A box collider: a box of the given size around the collider's centre. A size of 0
// along an axis is a flat rectangle, which queries treat exactly.

#include "engine/Collider.h"

namespace Engine {

class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);
    std::unique_ptr<Component> Clone() const override;

  private:
    Vec3 size_{1, 1, 1};
};

}  // namespace Engine
