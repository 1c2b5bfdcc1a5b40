#pragma once
// A capsule collider: a segment along one local axis swept by a radius. Height is the
// whole length including both caps; a height below twice the radius makes a sphere.
// Under scale the height follows the axis' scale and the radius the larger other one.

#include "engine/Collider.h"

namespace Engine {

class CapsuleCollider final : public Collider {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() : Collider(ShapeKind::Capsule) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    Axis Direction() const { return direction_; }
    void SetDirection(Axis axis);
    std::unique_ptr<Component> Clone() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace Engine
