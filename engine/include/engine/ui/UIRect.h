#pragma once
// Layout of a UI object inside its parent's rectangle, in reference pixels: anchors (0..1
// of the parent rectangle), the pivot (0..1 of the own rectangle), the anchored position
// (pivot relative to the anchor point) and the size delta (size beyond the anchored span).
// The parent rectangle is the parent's UIRect, or the canvas when the parent is the canvas;
// a parent with neither counts as an empty rectangle at its origin.
//
// The object's Transform stays the authority for rotation and scale (tweens scale it) and
// carries the position: the transform's local position is kept at anchor point + anchored
// position. Moving the transform (SetPosition to a screen point, a tween) is taken over as
// the new anchored position at the next read or layout pass, so both ways of placing an
// element work. Getters that report positions therefore bring the transform up to date and
// are not const.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace Engine::ui {

class Canvas;

class UIRect final : public Component {
  public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    // Both anchors at once (a point anchor when they are equal).
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 pivot);
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 sizeDelta);
    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 position);

    // Size in reference pixels: the parent span between the anchors plus the size delta.
    Vec2 Size() const;
    // Sets the size delta so that Size() becomes `size`.
    void SetSize(Vec2 size);
    // The rectangle in the object's local space (the pivot at the origin).
    Rect LocalRect() const;
    // Screen-pixel corners (rotation and scale applied): lower-left, upper-left,
    // upper-right, lower-right.
    void GetWorldCorners(Vec3 corners[4]);
    // The axis-aligned screen rectangle around the corners.
    Rect ScreenRect();
    // Whether a screen point lies on the (possibly rotated) rectangle; false when the
    // rectangle is scaled to nothing.
    bool ContainsScreenPoint(Vec2 screen);

    // The root canvas above, or null.
    Canvas* GetCanvas() const;
    // Brings the transform's local position up to date with the anchors (see above).
    void SyncLayout();

    std::unique_ptr<Component> Clone() const override;

  private:
    Rect ParentRect() const;
    Vec2 AnchorReference(const Rect& parent) const;
    void Write();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_;
    // The local x, y last written to the transform and the anchor point they came from.
    Vec2 written_;
    Vec2 writtenReference_;
    bool synced_ = false;
};

}  // namespace Engine::ui
