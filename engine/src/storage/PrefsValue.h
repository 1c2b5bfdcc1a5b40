#pragma once
// What the preferences store holds, in memory and on its way to the file.

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

using PrefsValue = std::variant<int, float, std::string>;
using PrefsMap = std::map<std::string, PrefsValue, std::less<>>;
// Pending changes by key: a value to write, or nullopt to delete.
using PrefsChanges = std::map<std::string, std::optional<PrefsValue>, std::less<>>;

}  // namespace Engine
