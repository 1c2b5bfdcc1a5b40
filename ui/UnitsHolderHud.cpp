/*
 * Shows a count as lit icons in one of two colours. SwitchToMode prepares the row, and SetCount
 * then redraws it from the new total.
 */
#include "ui/UnitsHolderHud.h"

#include "engine/Transform.h"

namespace Game::UI {

void UnitsHolderHud::SetWidgets(const Widgets& widgets) {
    _greenHolders = widgets.greenHolders;
    _yellowHolders = widgets.yellowHolders;
    _txtOnlyOneLeft = widgets.txtOnlyOneLeft;
}

void UnitsHolderHud::SetCount(int value) {
    _count = value;
    // With 5 slots the label appears at a count of 4, in green mode only.
    if (Engine::ui::Text* label = _txtOnlyOneLeft.Get())
        label->GetGameObject().SetActive(_count + 1 == _maxCount && _isGreen);
    const auto& icons = _isGreen ? _greenHolders : _yellowHolders;
    for (size_t i = 0; i < icons.size(); ++i)
        if (Engine::GameObject* icon = icons[i].Get()) icon->SetActive(int(i) < _count);
}

void UnitsHolderHud::SwitchToMode(bool isGreen, int maxCount) {
    // SetCount touches only the colour in use, so each colour is selected and cleared in turn.
    _isGreen = false;
    SetCount(0);
    _isGreen = true;
    SetCount(0);
    _maxCount = maxCount;
    _isGreen = isGreen;
    // Frames are found through the green icons' parents, in both modes.
    for (size_t i = 0; i < _greenHolders.size(); ++i) {
        Engine::GameObject* icon = _greenHolders[i].Get();
        if (!icon) continue;
        if (Engine::Transform* frame = icon->GetTransform().Parent())
            frame->GetGameObject().SetActive(int(i) < maxCount);
    }
}

}  // namespace Game::UI
