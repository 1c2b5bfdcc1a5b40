#pragma once
// The behaviour graphs shipped as content: content/graphs/<name>.json, read and checked once
// per file and shared by every unit that names them.

#include <string>
#include <string_view>
#include <vector>

#include "units/graphs/BehaviourGraph.h"

namespace Game::Graphs {

// A graph name that no file of the library carries.
class UnknownGraph : public Engine::DataError {
  public:
    using Engine::DataError::DataError;
};

class GraphLibrary {
  public:
    static constexpr const char* kFolder = "graphs";
    // What a unit runs when its level names no graph: the level's seeker and its hiders.
    static constexpr const char* kDefaultSeekerGraph = "seeker-patrol";
    static constexpr const char* kDefaultHiderGraph = "hider-wander";

    GraphLibrary() = delete;

    // The graph `name`, read on first use. Throws UnknownGraph listing the names there are,
    // or the graph file's own Engine::DataError when it is malformed. Names are letters,
    // digits, '-' and '_' only, so a name never reaches outside the folder.
    static const BehaviourGraph& Get(std::string_view name);
    // Every graph of the folder, sorted.
    static std::vector<std::string> Names();
    static bool IsValidName(std::string_view name);
    // Forgets what was read (content that changed under a running process, tests).
    static void Clear();
};

}  // namespace Game::Graphs
