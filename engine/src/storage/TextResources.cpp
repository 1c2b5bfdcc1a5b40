/*
 * Finds a text resource by its bare name in the resources folder and returns its text, or nullopt
 * when neither extension exists.
 */
#include "engine/TextResources.h"

#include <algorithm>

#include "engine/Content.h"

namespace Engine {
namespace {
bool NameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}
}  // namespace

std::optional<std::string> TextResources::Load(std::string_view name) {
    // Neither '/' nor '.' passes, so "../a" throws instead of leading out of the folder.
    if (name.empty() || !std::all_of(name.begin(), name.end(), NameChar)) {
        throw ContentError("text resource \"" + std::string(name) +
                           "\": a name may hold only letters, digits, '_' and '-'");
    }
    for (const char* extension : {".json", ".txt"}) {
        std::string relative = "resources/" + std::string(name) + extension;
        if (Content::Exists(relative)) return Content::ReadText(relative);
    }
    return std::nullopt;
}

}  // namespace Engine
