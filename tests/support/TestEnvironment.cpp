// Every test program runs without a display or a sound card: SDL's offscreen video driver
// and its dummy audio driver, unless the environment already names others (set
// SDL_VIDEODRIVER=x11 to watch the window tests on a desktop).

#include <cstdlib>

namespace {
const bool kDriversChosen = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
