#pragma once
// What the window shows once the game cannot go on: a plain panel with the error.

#include <string>

namespace Engine::Desktop {

// Tears every scene and subsystem down, keeps the window, and shows `message` on a panel
// of its own scene. The fatal error stays reported, so the run still ends as a failure.
void ShowStopPanel(std::string message);

}  // namespace Engine::Desktop
