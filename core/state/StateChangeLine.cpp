#include "core/state/StateChangeLine.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/TypeName.h"

namespace Game::Core {

std::string_view StateChangeLine(std::type_index state) {
    // A game has a handful of state types: a list beats a hash. The strings sit behind
    // pointers so that the views handed out stay put while the list grows.
    static std::vector<std::pair<std::type_index, std::unique_ptr<const std::string>>> lines;
    for (const auto& [type, line] : lines)
        if (type == state) return *line;
    lines.emplace_back(state,
                       std::make_unique<const std::string>("Change state " + TypeName(state)));
    return *lines.back().second;
}

}  // namespace Game::Core
