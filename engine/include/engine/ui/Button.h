#pragma once
// A pressable control. The event system presses it when a pointer goes down on it (on its
// target graphic or any raycast-target graphic below it) and clicks it when that pointer
// comes up over it again. It only reacts while interactable, enabled and active.
//
// The renderer may rely on: CurrentTint() is the colour to multiply into the target
// graphic's colour (normal, pressed while a pointer holds it down over it, or disabled when
// not interactable); TargetGraphic() may be null (nothing to tint).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/ClickEvent.h"

namespace Engine::ui {

class Graphic;

struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button final : public Behaviour {
  public:
    ClickEvent onClick;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    // The graphic set with SetTargetGraphic, else the Graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    bool IsPressed() const { return pressed_; }
    Color CurrentTint() const;
    // Interactable, enabled and active in the hierarchy.
    bool CanClick() const;
    // Invokes onClick if CanClick(); returns whether it did.
    bool Click();
    // Called before the listeners of every button that clicks (the app plays the click
    // sound there); the game's handlers replace their listeners freely. Null: none.
    static void SetClickObserver(void (*observer)(Button&));

    // Settings only: the copy has no listeners, and a target graphic on another object is
    // not carried over (the copy tints the Graphic on its own object).
    std::unique_ptr<Component> Clone() const override;

  protected:
    void OnDisable() override { pressed_ = false; }

  private:
    friend class EventSystem;
    bool interactable_ = true;
    bool pressed_ = false;
    ColorBlock colors_;
    Ref<Graphic> target_;
};

}  // namespace Engine::ui
