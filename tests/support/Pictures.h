#pragma once
// What the picture tests share: a hidden window on SDL's offscreen driver that draws every
// frame as fast as it can, and the colour tests that tell the drawn panels apart.

#include "engine/Math.h"
#include "engine/Window.h"

namespace TestSupport {

inline void OpenPictureWindow() {
    Engine::WindowSettings s;
    s.visible = false;
    s.pace = false;
    s.allowOffscreen = true;
    Engine::Window::Open(s);
    Engine::Window::Install();
}

inline float Luma(Engine::Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
inline bool Green(Engine::Color c) {
    return c.g > c.r + 0.3f && c.g > c.b + 0.3f;
}
inline bool Blue(Engine::Color c) {
    return c.b > c.r + 0.3f && c.b > c.g + 0.1f;
}
inline bool Yellow(Engine::Color c) {
    return c.r > 0.8f && c.g > 0.65f && c.b < 0.45f;
}

}  // namespace TestSupport
