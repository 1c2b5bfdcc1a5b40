#pragma once
// Colliders: the shapes that physics queries find. A collider takes part in queries while
// it is enabled and its object is active; its layer is its object's layer. Poses follow
// the transform (including its lossy scale) without any call from the user.

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(Vec3 p) const;
    bool Intersects(const Bounds& other) const;
};

struct ColliderBody;

class Collider : public Behaviour {
  public:
    ~Collider() override;

    // Local offset of the shape from the transform's origin.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger) { isTrigger_ = isTrigger; }
    // World bounds of the shape as its transform places it now.
    Bounds GetBounds() const;

  protected:
    enum class ShapeKind { Box, Sphere, Capsule };
    explicit Collider(ShapeKind kind);
    // Subclasses call this when a dimension changes; the next query sees it.
    void ShapeChanged();
    void CopyColliderSettings(Collider& into) const;

  private:
    friend struct ColliderBody;
    void OnEnable() final;
    void OnDisable() final;

    ShapeKind kind_;
    Vec3 center_;
    bool isTrigger_ = false;
    std::unique_ptr<ColliderBody> body_;  // backend object; exists from first enable
};

}  // namespace Engine
