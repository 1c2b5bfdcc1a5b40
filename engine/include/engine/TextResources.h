#pragma once
// Text resources by name, from the "resources" folder of the content.

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class TextResources {
  public:
    // The text of resources/<name>.json, else resources/<name>.txt; nullopt when neither
    // exists. Throws ContentError for a name that is not made of [A-Za-z0-9_-] only, and for
    // a file that exists but cannot be read.
    static std::optional<std::string> Load(std::string_view name);
};

}  // namespace Engine
