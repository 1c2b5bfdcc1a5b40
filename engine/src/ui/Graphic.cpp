/*
 * Ties a UI component to the UIRect on its own object: Awake adds one if none is there, and
 * Raycast misses while there is none.
 */
#include "engine/ui/Graphic.h"

#include "CanvasRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/UIRect.h"

namespace Engine::ui {

UIRect* Graphic::Rect() const {
    return GetComponent<UIRect>();
}

Canvas* Graphic::GetCanvas() const {
    return FindRootCanvas(GetTransform());
}

bool Graphic::Raycast(Vec2 screen) const {
    UIRect* rect = Rect();
    return rect && rect->ContainsScreenPoint(screen);
}

void Graphic::Awake() {
    if (!Rect()) GetGameObject().AddComponent<UIRect>();
}

}  // namespace Engine::ui
