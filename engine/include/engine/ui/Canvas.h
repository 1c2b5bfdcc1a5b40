#pragma once
// The root of a screen-space UI overlay. A canvas maps its objects' space onto screen
// pixels: it keeps its own transform at the origin, unrotated, scaled by ScaleFactor(), so
// that the WORLD position of any object below it is its screen point in pixels (origin
// bottom-left, x right, y up) and local positions below it are reference pixels.
// Canvases are root objects; a Canvas below another canvas is ignored (its objects belong
// to the outer canvas).
//
// The renderer may rely on: CollectGraphics returns the graphics to draw, back to front
// (canvases by SortingOrder, then each canvas depth-first in sibling order, a parent before
// its children), only those enabled and active in the hierarchy, with every layout already
// brought up to date for this frame.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine::ui {

class Graphic;

enum class ScaleMode {
    ConstantPixelSize,   // one reference pixel is one screen pixel (times ScaleFactor)
    ScaleWithScreenSize  // reference resolution blended by width and height (default)
};

class Canvas final : public Behaviour {
  public:
    ~Canvas() override;

    ScaleMode GetScaleMode() const { return scaleMode_; }
    void SetScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 size) { reference_ = size; }
    // 0 follows the width, 1 the height; values between blend them logarithmically.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Mathf::Clamp01(match); }
    // ConstantPixelSize: the factor itself; ScaleWithScreenSize: a multiplier (default 1).
    float ConstantScale() const { return constantScale_; }
    void SetConstantScale(float scale) { constantScale_ = scale; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per reference pixel, from the current Engine::Screen size.
    float ScaleFactor() const;
    // The canvas in reference pixels: the screen size divided by ScaleFactor().
    Vec2 Size() const;
    // False for a canvas that lies below another canvas.
    bool IsRootCanvas() const;

    // Puts the canvas transform on the screen mapping for the current screen size (a root
    // canvas only). UIRect position reads do this for their own canvas.
    void ApplyScreenMapping();
    // ApplyScreenMapping, then brings every UIRect below it up to date (anchors follow a changed
    // screen size; positions set through the transform are taken over as anchored positions).
    void UpdateLayout();

    // Root canvases that are active and enabled, by sorting order (stable); `out` is
    // cleared first; valid for this frame.
    static void CollectActive(std::vector<Canvas*>& out);
    // See above; `out` is cleared first; valid for this frame.
    static void CollectGraphics(std::vector<Graphic*>& out);

    std::unique_ptr<Component> Clone() const override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vec2 reference_{540, 960};
    float match_ = 0.5f;
    float constantScale_ = 1;
    int sortingOrder_ = 0;
};

}  // namespace Engine::ui
