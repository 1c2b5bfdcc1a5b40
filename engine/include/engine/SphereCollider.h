#pragma once
// A sphere collider. Under a non-uniform scale the radius follows the largest axis.

#include "engine/Collider.h"

namespace Engine {

class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(ShapeKind::Sphere) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    std::unique_ptr<Component> Clone() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace Engine
