#pragma once

#include "app/Options.h"

namespace App {
// Runs the game with a virtual clock at 60 frames per second and prints the log console
// to stdout, one entry per line. Returns the process exit code.
int RunHeadless(const Options& options);
}  // namespace App
