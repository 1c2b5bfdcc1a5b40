#pragma once
// Publishes the drawable size to Engine::Screen.

namespace Engine::Desktop {
// pixelsPerPoint: drawable pixels per window point (2 on a high-DPI screen).
void SetScreenSize(int pixelW, int pixelH, float pixelsPerPoint);
}  // namespace Engine::Desktop
