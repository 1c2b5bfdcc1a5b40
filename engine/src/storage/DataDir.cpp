/*
 * Chooses the data folder from the environment: an absolute XDG_DATA_HOME wins, then HOME, then a
 * folder under the current one. DefaultSource repeats the same tests in the same order, so it
 * names what Default used.
 */
#include "engine/DataDir.h"

#include <cstdlib>

namespace Engine {

namespace {
const char* Xdg() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value counts as unset.
    return xdg && *xdg && std::filesystem::path(xdg).is_absolute() ? xdg : nullptr;
}
const char* Home() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : nullptr;
}
}  // namespace

std::filesystem::path DataDir::Default() {
    if (const char* xdg = Xdg()) return std::filesystem::path(xdg) / "hideseek";
    if (const char* home = Home()) {
        return std::filesystem::path(home) / ".local" / "share" / "hideseek";
    }
    return std::filesystem::path("hideseek-data");
}

const char* DataDir::DefaultSource() {
    if (Xdg()) return "XDG_DATA_HOME";
    if (Home()) return "HOME";
    return "neither XDG_DATA_HOME nor HOME is set: the current folder";
}

}  // namespace Engine
