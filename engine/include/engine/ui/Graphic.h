#pragma once
// Base of the drawn UI elements (images, text labels): a colour and whether pointers hit it.
// A graphic covers the rectangle of the UIRect on its object; one is added on Awake when the
// object has none.
//
// The renderer may rely on: GetColor() is the colour to draw (a Button multiplies its
// CurrentTint() into its target graphic, see Button.h); Rect() is null only before Awake.

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine::ui {

class Canvas;
class UIRect;

class Graphic : public Behaviour {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Whether pointer presses hit this element (and stop at it).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    UIRect* Rect() const;
    Canvas* GetCanvas() const;
    // Hit test at a screen point (pixels): the rectangle, rotated and scaled.
    bool Raycast(Vec2 screen) const;

  protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    void Awake() override;
    void CopyGraphicSettings(Graphic& into) const {
        into.color_ = color_;
        into.raycastTarget_ = raycastTarget_;
    }

  private:
    Color color_ = Color::White();
    bool raycastTarget_;
};

}  // namespace Engine::ui
