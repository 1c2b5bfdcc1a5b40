#pragma once
// Wires the game's content into the engine: the build list and layer names of
// content/project.json, and the builders of the shell scene and of level files.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/ScriptedInput.h"

namespace Game {

// What a content list names: the scenes of the build (the shell scene first, then the
// level files) and the layer names by number.
struct ContentList {
    std::vector<Engine::BuildListEntry> scenes;
    std::vector<std::pair<int, std::string>> layers;
};

class GameContent {
  public:
    static constexpr const char* kProjectFile = "project.json";

    // Reads a content list: "scenes" holds the shell scene (a .scene file) first and at
    // least one level file (.json) after it, every path inside the content folder;
    // "layers" names layers by number, "Default" and "Victim" among them. Throws
    // Engine::DataError naming `source`, the place and what was expected.
    static ContentList Read(std::string_view text, std::string_view source);
    // Reads project.json and installs it. Throws Engine::DataError / ContentError naming
    // the file when the project is malformed.
    static void Install();
    // Input for the self-playing demo: one hide game from the menu to the end-of-game
    // screen's main button.
    static std::vector<Engine::ScriptedEvent> DemoInput();
};

}  // namespace Game
