#pragma once
// The drawable surface in pixels. The window backend sets it when the window opens or is
// resized; headless runs keep the portrait default of 540 × 960 at 160 dpi.

#include <cstdint>

namespace Engine {

class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    // Non-positive sizes are stored as 1 so that aspect ratios stay finite.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Grows on every change of size or dpi (layout caches compare it).
    static uint64_t Version();
};

}  // namespace Engine
