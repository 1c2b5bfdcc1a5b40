#pragma once
// The active canvases, held weakly, and scratch space for the per-frame graphic lists.

#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "render/RefList.h"

namespace Engine::ui {

class CanvasRegistry final : public Subsystem {
  public:
    static CanvasRegistry& Get() { return Runtime::Get<CanvasRegistry>(); }
    static CanvasRegistry* TryGet() { return Runtime::TryGet<CanvasRegistry>(); }

    RefList<Canvas> canvases;
    std::vector<Canvas*> scratch;
};

// The outermost Canvas on `t` or above it; null when there is none.
Canvas* FindRootCanvas(const Transform& t);

}  // namespace Engine::ui
