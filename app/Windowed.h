#pragma once

#include "app/Options.h"
#include "engine/Window.h"

namespace App {
// Opens the window and plays; exit code 2 when there is no display, 1 when the window
// cannot start for another reason (its font) or the game stops on an error. `base` holds
// the settings the options do not decide.
int RunWindowed(const Options& options, const Engine::WindowSettings& base = {});
}  // namespace App
