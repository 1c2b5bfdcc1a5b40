/*
 * Cuts text by repeated searches, each resuming just past the previous separator.
 */
#include "core/utilities/StringUtil.h"

namespace Utilities {

std::vector<std::string> StringUtil::Split(std::string_view strValue, std::string_view splitValue) {
    std::vector<std::string> parts;
    // An empty separator would match at start forever and the loop would never end.
    if (splitValue.empty()) {
        parts.emplace_back(strValue);
        return parts;
    }
    size_t start = 0;
    for (size_t at = strValue.find(splitValue); at != std::string_view::npos;
         at = strValue.find(splitValue, start)) {
        parts.emplace_back(strValue.substr(start, at - start));
        start = at + splitValue.size();
    }
    // Text ending in a separator adds an empty last part.
    parts.emplace_back(strValue.substr(start));
    return parts;
}

}  // namespace Utilities
