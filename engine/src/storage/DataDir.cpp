#include "engine/DataDir.h"

#include <cstdlib>

namespace Engine {

std::filesystem::path DataDir::Default() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "hideseek";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "hideseek";
    return std::filesystem::path("hideseek-data");
}

}  // namespace Engine
