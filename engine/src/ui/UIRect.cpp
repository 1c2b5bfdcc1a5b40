/*
 * Places UI rectangles by turning anchors, pivot, size delta and anchored position into a
 * transform's local position. Sizes are computed on demand by climbing the parents, while
 * positions are cached in the transform and refreshed by SyncLayout. The fields written_ and
 * writtenReference_ remember the last placement, which is how a move made through the transform is
 * told apart from a change of the parent. Setters that affect the position sync first, change
 * their field and then call Write. Screen queries first sync the whole chain from the root,
 * because a stale ancestor would spoil the world matrix.
 */
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

#include "CanvasRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine::ui {
namespace {
// The canvas rectangle when this object is a root canvas (its space starts at the
// screen's lower-left corner).
const Canvas* OwnRootCanvas(const GameObject& go) {
    const Canvas* c = go.GetComponent<Canvas>();
    return c && c->IsRootCanvas() ? c : nullptr;
}

// Brings every UIRect from the root down to `t` up to date, so that world matrices hold.
void SyncChain(Transform& t) {
    // Parents go first: a child's anchor point depends on its parent's rectangle, and its world
    // matrix on the parent's final position.
    if (Transform* parent = t.Parent()) SyncChain(*parent);
    GameObject& go = t.GetGameObject();
    if (auto* canvas = go.GetComponent<Canvas>()) canvas->ApplyScreenMapping();
    if (auto* rect = go.GetComponent<UIRect>()) rect->SyncLayout();
}
}  // namespace

// In the parent's local space, the same space as LocalPosition. A UIRect on the parent wins over a
// Canvas; with neither, or with no parent, the result is a default Rect.
Rect UIRect::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    if (!parent) return {};
    const GameObject& go = parent->GetGameObject();
    if (const auto* rect = go.GetComponent<UIRect>()) return rect->LocalRect();
    if (const Canvas* canvas = go.GetComponent<Canvas>()) {
        Vec2 size = canvas->Size();
        return {0, 0, size.x, size.y};
    }
    return {};
}

// The point between the two anchors, picked by the pivot, that anchoredPosition_ is measured from.
// For a parent {-100, -50, 200, 100} with both anchors at (1, 1) it is (100, 50); with anchors (0,
// 0) and (1, 1) and a centred pivot it is (0, 0).
Vec2 UIRect::AnchorReference(const Rect& parent) const {
    Vec2 lo{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
    Vec2 hi{parent.x + parent.width * anchorMax_.x, parent.y + parent.height * anchorMax_.y};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

Vec2 UIRect::Size() const {
    if (const Canvas* canvas = OwnRootCanvas(GetGameObject())) return canvas->Size();
    Rect parent = ParentRect();
    // The delta is added to the stretch between the anchors: in a parent 200 wide, anchors 0 and 1
    // with a delta of -20 give 180, while equal anchors make the delta the whole width.
    return {parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

// Solves Size for the delta against the parent's present size, so the result still stretches when
// the parent changes later. A root canvas keeps taking its size from the canvas.
void UIRect::SetSize(Vec2 size) {
    Rect parent = ParentRect();
    sizeDelta_ = {size.x - parent.width * (anchorMax_.x - anchorMin_.x),
                  size.y - parent.height * (anchorMax_.y - anchorMin_.y)};
}

Rect UIRect::LocalRect() const {
    Vec2 size = Size();
    if (OwnRootCanvas(GetGameObject())) return {0, 0, size.x, size.y};
    // The transform's origin is the pivot, so a width of 100 with pivot 0.25 runs from -25 to 75.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Reconciles the transform with the anchors. Take a parent whose right edge is at x = 100, both
// anchors on that edge and an anchored x of -10: the object sits at 90. If the edge moves to 150,
// the reference differs and Write puts it at 140. If code sets the local x to 70 instead, the
// anchored x becomes -30 and the object stays there.
void UIRect::SyncLayout() {
    if (OwnRootCanvas(GetGameObject())) return;  // the canvas places itself
    Vec3 local = GetTransform().LocalPosition();
    Vec2 at{local.x, local.y};
    Vec2 ref = AnchorReference(ParentRect());
    if (!synced_) {
        // A rectangle added to a placed object keeps the place.
        anchoredPosition_ = at - ref;
        written_ = at;
        writtenReference_ = ref;
        synced_ = true;
        return;
    }
    if (at != written_) {
        // Moved through the transform: measured from the anchor point it was placed against.
        anchoredPosition_ = at - writtenReference_;
        written_ = at;
    }
    if (ref != writtenReference_) Write();
}

// Pushes the anchored position into the transform, keeping its z, and records what was written so
// that the next SyncLayout does not take it for an outside move.
void UIRect::Write() {
    Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    Vec2 ref = AnchorReference(ParentRect());
    Vec2 want = ref + anchoredPosition_;
    if (want.x != local.x || want.y != local.y) t.SetLocalPosition({want.x, want.y, local.z});
    written_ = want;
    writtenReference_ = ref;
    synced_ = true;
}

void UIRect::SetAnchorMin(Vec2 anchor) {
    // Must come before the anchor changes: it takes in any move made through the transform, which
    // Write would otherwise overwrite. The anchored position is kept, so the object shifts along
    // with its anchor point.
    SyncLayout();
    anchorMin_ = anchor;
    Write();
}

void UIRect::SetAnchorMax(Vec2 anchor) {
    SyncLayout();
    anchorMax_ = anchor;
    Write();
}

void UIRect::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    SyncLayout();
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    Write();
}

void UIRect::SetPivot(Vec2 pivot) {
    SyncLayout();
    pivot_ = pivot;
    Write();
}

void UIRect::SetSizeDelta(Vec2 sizeDelta) {
    // No Write is needed, as the object's own size plays no part in its position; the rectangle
    // grows around the pivot, and children follow at their next sync.
    sizeDelta_ = sizeDelta;
}

Vec2 UIRect::AnchoredPosition() {
    SyncLayout();
    return anchoredPosition_;
}

void UIRect::SetAnchoredPosition(Vec2 position) {
    SyncLayout();
    anchoredPosition_ = position;
    Write();
}

void UIRect::GetWorldCorners(Vec3 corners[4]) {
    SyncChain(GetTransform());
    Rect r = LocalRect();
    const Matrix4x4& m = GetTransform().LocalToWorld();
    // Corner order is lower left, upper left, upper right, lower right, before any rotation.
    corners[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    corners[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

Rect UIRect::ScreenRect() {
    Vec3 c[4];
    GetWorldCorners(c);
    // Minimum and maximum over all four corners, because a rotated rectangle has no fixed lowest
    // or leftmost corner; the result is its bounding box.
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
          x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UIRect::ContainsScreenPoint(Vec2 screen) {
    SyncChain(GetTransform());
    const Transform& t = GetTransform();
    Vec3 s = t.LossyScale();
    constexpr float kTiny = 1e-6f;
    // A scale close to zero on an axis cannot be inverted, so a collapsed rectangle is never hit.
    if (std::fabs(s.x) < kTiny || std::fabs(s.y) < kTiny || std::fabs(s.z) < kTiny) return false;
    Vec3 local = t.InverseTransformPoint({screen.x, screen.y, 0});
    return LocalRect().Contains({local.x, local.y});
}

Canvas* UIRect::GetCanvas() const {
    return FindRootCanvas(GetTransform());
}

std::unique_ptr<Component> UIRect::Clone() const {
    auto copy = std::make_unique<UIRect>();
    copy->anchorMin_ = anchorMin_;
    copy->anchorMax_ = anchorMax_;
    copy->pivot_ = pivot_;
    copy->sizeDelta_ = sizeDelta_;
    copy->anchoredPosition_ = anchoredPosition_;
    // The placement record goes along, so the copy keeps its anchored position and is moved if its
    // new parent gives another anchor point.
    copy->written_ = written_;
    copy->writtenReference_ = writtenReference_;
    copy->synced_ = synced_;
    return copy;
}

}  // namespace Engine::ui
