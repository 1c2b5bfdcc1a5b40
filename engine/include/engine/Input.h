#pragma once
// Keyboard, mouse, touches and the raw axes. Platform backends and the scripted input
// queue events with InputFeed; they take effect in the next frame's input phase.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Engine {

// Printable keys use their lower-case ASCII code ('u' = 117).
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    LeftShift = 304,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Fingers tracked at once, as a phone's screen does: a finger that comes down while
    // this many are tracked is ignored until it lifts, so a frame's work stays bounded.
    static constexpr int kMaxTouches = 10;

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    // -1, 0 or 1 for "Horizontal" (left/right arrows, A/D) and "Vertical" (up/down, S/W),
    // unless a scripted value is set for the axis.
    static float GetAxisRaw(std::string_view axis);

    static int TouchCount();
    static const Touch& GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();  // screen pixels, origin bottom-left
    static bool MousePresent();
};

// Events for the next input phase.
class InputFeed {
  public:
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // Scripted axis value; NaN clears it so the keys count again.
    static void SetAxis(std::string_view axis, float value);
    static void MouseMove(Vec2 position);
    static void MouseButton(int button, bool down);
    static void TouchBegin(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchEnd(int fingerId, Vec2 position);
    static void Clear();
};

}  // namespace Engine
