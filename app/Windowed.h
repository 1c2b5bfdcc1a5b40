#pragma once

#include "app/Options.h"

namespace App {
// Opens the window and plays; exit code 2 when there is no display.
int RunWindowed(const Options& options);
}  // namespace App
