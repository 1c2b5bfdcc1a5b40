#pragma once

#include <string>
#include <vector>

namespace App {
// `hideseek simulate [options]`: bots play many games per level and mode over worker
// processes and a balance report is printed (app/simulate/). Returns the exit code.
int RunSimulate(const std::vector<std::string>& args);
}  // namespace App
