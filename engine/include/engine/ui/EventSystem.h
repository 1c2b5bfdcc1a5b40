#pragma once
// Pointer routing for the UI, as an engine subsystem running in the frame's input phase
// (after Engine::Input has this frame's events, before any script's Update).
//
// Touches (pointer id = finger id) and the left mouse button (kMousePointer; ignored while
// any finger touches) hit-test the raycast-target graphics top-most first. A press that
// lands on a graphic is consumed by the UI; when it lands on (or below) a button that can
// be clicked, the button shows pressed while the pointer stays over it, and releasing the
// pointer over the same button clicks it. Releasing elsewhere, a cancelled touch, or a
// button that cannot be clicked any more at release, gives no click.
// Game code that reads Engine::Input directly (a joystick) asks IsPressConsumed so that a
// press that began on a button does not also steer.

#include <memory>

#include "engine/Math.h"
#include "engine/Runtime.h"

namespace Engine::ui {

class Button;
class Graphic;

class EventSystem final : public Subsystem {
  public:
    static constexpr int kMousePointer = -1;

    EventSystem();
    ~EventSystem() override;

    // The running event system (created on first use).
    static EventSystem& Current();

    // A touch of this frame, or the mouse when no finger touches, is over a raycast target.
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(int pointerId);
    // The pointer is down (or went up this frame) and its press began on a raycast target.
    static bool IsPressConsumed(int pointerId);

    // The top-most raycast-target graphic at a screen point; valid for this call.
    static Graphic* RaycastAt(Vec2 screen);
    // The button a press at `screen` would press (one that can be clicked), or null.
    static Button* ButtonAt(Vec2 screen);

    void OnInput() override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Engine::ui
