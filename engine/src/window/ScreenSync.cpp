/*
 * Passes the drawable size and DPI on to Screen, calling each setter only when its value differs
 * from the one held.
 */
#include "window/ScreenSync.h"

#include "engine/Screen.h"

namespace Engine::Desktop {

void SetScreenSize(int pixelW, int pixelH, float pixelsPerPoint) {
    if (Screen::width() != pixelW || Screen::height() != pixelH) Screen::SetSize(pixelW, pixelH);
    // A desktop point is 1/96 inch.
    const float dpi = 96.0f * (pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f);
    if (Screen::dpi() != dpi) Screen::SetDpi(dpi);
}

}  // namespace Engine::Desktop
