#pragma once
// A perspective camera looking along its transform's forward (+z), y up, left-handed.
// Screen points are pixels of Engine::Screen with the origin at the bottom-left; their z
// is the depth in world units along the camera's forward (negative behind the camera).
//
// The renderer may rely on: WorldToCameraMatrix() ignores the transform's scale;
// ProjectionMatrix(aspect) maps camera space (+z forward) to OpenGL clip space (depth -1 at
// the near plane, +1 at the far plane, w = camera-space z), column-major like Matrix4x4.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Behaviour {
  public:
    ~Camera() override;

    // Vertical field of view in degrees, clamped to 0.01 .. 179.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return near_; }
    float FarClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color color) { background_ = color; }
    // Layers drawn by this camera (bit n = layer n).
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    // Main() prefers a camera marked main.
    bool IsMainTagged() const { return mainTagged_; }
    void SetMainTagged(bool main) { mainTagged_ = main; }

    // Width / height of the screen.
    static float Aspect();
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Through the screen point (x, y in pixels; z ignored), starting on the near plane.
    Ray ScreenPointToRay(Vec3 screen) const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;

    // The first active, enabled camera marked main; else the first active, enabled camera
    // (in the order they became so); null when there is none.
    static Camera* Main();
    // Every active, enabled camera; `out` is cleared first; valid for this frame.
    static void CollectActive(std::vector<Camera*>& out);

    std::unique_ptr<Component> Clone() const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Color background_ = Color::Hex(0x3a4660);
    uint32_t cullingMask_ = 0xffffffffu;
    bool mainTagged_ = false;
};

}  // namespace Engine
