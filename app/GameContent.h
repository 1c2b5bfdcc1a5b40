#pragma once
// Wires the game's content into the engine: the build list and layer names of
// content/project.json, and the builders of the shell scene and of level files.

#include <vector>

#include "engine/ScriptedInput.h"

namespace Game {

class GameContent {
  public:
    static constexpr const char* kProjectFile = "project.json";

    // Throws Engine::DataError / ContentError naming the file when the project is malformed.
    static void Install();
    // Input for the self-playing demo: presses Hide once the menu is up.
    static std::vector<Engine::ScriptedEvent> DemoInput();
};

}  // namespace Game
