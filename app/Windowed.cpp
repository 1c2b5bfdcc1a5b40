#include "app/Windowed.h"

#include <cstdio>

#include "app/Headless.h"

namespace App {

int RunWindowed(const Options& options) {
    // The window backend joins here; until then the game runs headless and says so.
    std::fprintf(stderr, "hideseek: this build has no window yet; running headless\n");
    Options headless = options;
    headless.headless = true;
    return RunHeadless(headless);
}

}  // namespace App
