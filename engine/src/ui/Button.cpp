/*
 * Turns a click request into calls: first the one observer shared by all buttons, then the
 * button's own onClick listeners. The pressed_ flag behind the tint is set by the pointer handling
 * in EventSystem.
 */
#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace Engine::ui {

namespace {
void (*clickObserver)(Button&) = nullptr;
}

void Button::SetClickObserver(void (*observer)(Button&)) {
    clickObserver = observer;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = target_.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    target_ = graphic;
}

Color Button::CurrentTint() const {
    if (!interactable_) return colors_.disabled;
    return pressed_ ? colors_.pressed : colors_.normal;
}

bool Button::CanClick() const {
    return interactable_ && IsActiveAndEnabled();
}

bool Button::Click() {
    if (!CanClick()) return false;
    if (clickObserver) clickObserver(*this);
    onClick.Invoke();
    return true;
}

// Neither target_ nor the onClick listeners are carried over to the copy.
std::unique_ptr<Component> Button::Clone() const {
    auto copy = std::make_unique<Button>();
    copy->interactable_ = interactable_;
    copy->colors_ = colors_;
    return copy;
}

}  // namespace Engine::ui
