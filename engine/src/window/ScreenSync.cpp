#include "window/ScreenSync.h"

namespace Engine::Desktop {
void SetScreenSize(int, int, float) {}
}  // namespace Engine::Desktop
