#pragma once
// Splitting text.

#include <string>
#include <string_view>
#include <vector>

namespace Utilities {

class StringUtil {
  public:
    StringUtil() = delete;

    // Splits at every occurrence of the whole `splitValue`; empty parts stay. An empty
    // `splitValue` gives the whole text as the only part.
    static std::vector<std::string> Split(std::string_view strValue, std::string_view splitValue);
};

}  // namespace Utilities
