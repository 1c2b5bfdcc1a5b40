#pragma once
// A procedural sprite filling its rectangle, tinted by its colour, optionally filled only
// partly (a gauge). Raycast target by default.
//
// The renderer may rely on: FillAmount() is within 0..1; fill origins are: Horizontal
// 0 = left, 1 = right; Vertical 0 = bottom, 1 = top; Radial360 0 = bottom, 1 = right,
// 2 = top, 3 = left. A sprite kind the renderer lacks is drawn as a RoundedRect.
// Sprites are drawn pointing up (Arrow) in the rectangle's own frame.

#include "engine/ui/Graphic.h"

namespace Engine::ui {

enum class SpriteKind {
    Rect,
    RoundedRect,  // corners of CornerRadius() reference pixels
    Circle,       // ellipse filling the rectangle
    Ring,         // circle outline, Thickness() of the radius wide
    Arrow,        // pointing up
    Coin,
    Lock,
    Cage,
    Person,
    Star,
    Home,
    Restart,
    Clock
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
  public:
    Image() : Graphic(true) {}

    SpriteKind Sprite() const { return sprite_; }
    void SetSprite(SpriteKind sprite) { sprite_ = sprite; }
    ImageType Type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Drawn part, 0..1 (values outside are clamped); only for ImageType::Filled.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    float Thickness() const { return thickness_; }
    void SetThickness(float fraction) { thickness_ = Mathf::Clamp01(fraction); }

    std::unique_ptr<Component> Clone() const override;

  private:
    SpriteKind sprite_ = SpriteKind::Rect;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 2;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    float cornerRadius_ = 12;
    float thickness_ = 0.2f;
};

}  // namespace Engine::ui
