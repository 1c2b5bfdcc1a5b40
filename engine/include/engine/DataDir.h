#pragma once
// Where the game keeps what it writes (the preferences store) when no folder is given.

#include <filesystem>

namespace Engine {

class DataDir {
  public:
    // $XDG_DATA_HOME/hideseek, else $HOME/.local/share/hideseek, else ./hideseek-data.
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
    static std::filesystem::path Default();
    // Where Default() took its folder from, for the player: "XDG_DATA_HOME", "HOME", or why
    // it fell back to the current folder.
    static const char* DefaultSource();
};

}  // namespace Engine
