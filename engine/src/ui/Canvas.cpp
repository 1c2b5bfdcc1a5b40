/*
 * Scales root canvases to the screen, lays out what lies below them and gathers their graphics in
 * drawing order for hit tests. Canvases enter a shared registry when enabled and leave it when
 * disabled. CollectGraphics drives the rest: it picks the active roots, sorts them, updates each
 * one's layout and then walks its tree, so positions are current before a graphic is tested.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "CanvasRegistry.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

namespace Engine::ui {

// The walk does not stop at the first canvas: each one found higher up replaces the last, which
// leaves the outermost.
Canvas* FindRootCanvas(const Transform& t) {
    Canvas* found = nullptr;
    for (const Transform* p = &t; p; p = p->Parent())
        if (auto* c = p->GetGameObject().GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
void SyncTree(Transform& t) {
    if (auto* rect = t.GetGameObject().GetComponent<UIRect>()) rect->SyncLayout();
    for (Transform* child : t.Children())
        SyncTree(*child);
}

void CollectTree(const Transform& t, std::vector<Graphic*>& out) {
    const GameObject& go = t.GetGameObject();
    // An inactive object cuts off its whole subtree.
    if (!go.ActiveInHierarchy()) return;
    // `out` already holds graphics from other objects, so only the part from `first` on is
    // filtered. Parents come before their children.
    size_t first = out.size();
    go.GetComponents(out);
    out.erase(std::remove_if(out.begin() + std::ptrdiff_t(first), out.end(),
                             [](Graphic* g) { return !g->Enabled(); }),
              out.end());
    for (Transform* child : t.Children())
        CollectTree(*child, out);
}
}  // namespace

Canvas::~Canvas() = default;

float Canvas::ScaleFactor() const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
    float w = std::log2(float(Screen::width()) / std::max(1.0f, reference_.x));
    float h = std::log2(float(Screen::height()) / std::max(1.0f, reference_.y));
    // Blends the two ratios by their logarithms. With a 1920x1080 reference, a 3840x1080 screen
    // and a constant scale of 1, w is 1 and h is 0: match 0 gives 2, match 1 gives 1 and match 0.5
    // gives about 1.41.
    return std::exp2(w + (h - w) * match_) * constantScale_;
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    if (s <= 0) return {};
    return {float(Screen::width()) / s, float(Screen::height()) / s};
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* p = GetTransform().Parent(); p; p = p->Parent())
        if (p->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::ApplyScreenMapping() {
    Transform& t = GetTransform();
    if (IsRootCanvas()) {
        if (t.Position() != Vec3::Zero()) t.SetPosition(Vec3::Zero());
        Quaternion r = t.Rotation();
        if (r.x != 0 || r.y != 0 || r.z != 0 || r.w != 1) t.SetRotation(Quaternion::Identity());
        float s = ScaleFactor();
        Vec3 scale{s, s, s};
        if (Transform* parent = t.Parent()) {
            // Divides out the parent's scale so that the world scale comes to s: with s = 2 under
            // a parent scaled by 4, the local scale is 0.5. An axis of zero cannot be divided by
            // and takes s.
            Vec3 ps = parent->LossyScale();
            scale = {ps.x ? s / ps.x : s, ps.y ? s / ps.y : s, ps.z ? s / ps.z : s};
        }
        if (t.LocalScale() != scale) t.SetLocalScale(scale);
    }
}

void Canvas::UpdateLayout() {
    ApplyScreenMapping();
    Transform& t = GetTransform();
    for (Transform* child : t.Children())
        SyncTree(*child);
}

void Canvas::CollectActive(std::vector<Canvas*>& out) {
    out.clear();
    if (auto* reg = CanvasRegistry::TryGet())
        reg->canvases.Collect(out,
                              [](Canvas& c) { return c.IsActiveAndEnabled() && c.IsRootCanvas(); });
    // Insertion sort: stable and without the buffer std::stable_sort allocates (few canvases).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k - 1]->sortingOrder_ > out[k]->sortingOrder_; --k)
            std::swap(out[k - 1], out[k]);
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) {
    out.clear();
    auto* reg = CanvasRegistry::TryGet();
    if (!reg) return;
    // The list is shared and reused between calls, so nothing run in the loop below may start
    // another CollectGraphics.
    std::vector<Canvas*>& canvases = reg->scratch;
    CollectActive(canvases);
    for (Canvas* c : canvases) {
        c->UpdateLayout();
        CollectTree(c->GetTransform(), out);
    }
    canvases.clear();
}

void Canvas::OnEnable() {
    CanvasRegistry::Get().canvases.Add(this);
    EventSystem::Current();  // pointers reach the UI as soon as there is one
}

void Canvas::OnDisable() {
    if (auto* reg = CanvasRegistry::TryGet()) reg->canvases.Remove(this);
}

std::unique_ptr<Component> Canvas::Clone() const {
    auto copy = std::make_unique<Canvas>();
    copy->scaleMode_ = scaleMode_;
    copy->reference_ = reference_;
    copy->match_ = match_;
    copy->constantScale_ = constantScale_;
    copy->sortingOrder_ = sortingOrder_;
    return copy;
}

}  // namespace Engine::ui
