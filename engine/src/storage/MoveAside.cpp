/*
 * Finds a free name by adding the UTC time and, if needed, a counter, then renames the main file
 * and after it the companions. The first rename alone decides the result; a companion that fails
 * to move is not reported.
 */
#include "storage/MoveAside.h"

#include <chrono>
#include <ctime>

namespace Engine {
namespace fs = std::filesystem;

namespace {
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Taken(const fs::path& path) {
    std::error_code ec;
    // Looks at a link itself, so even a dangling one counts as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
    return fs::path(path.string() + suffix);
}
}  // namespace

fs::path MoveAside(const fs::path& file, std::error_code& ec) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    for (int n = 2; Taken(target) || Taken(WithSuffix(target, "-wal")); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) return {};
    // Companions take the main file's new name, so the set still matches.
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = WithSuffix(file, companion);
        if (!Taken(from)) continue;
        std::error_code ignored;
        fs::rename(from, WithSuffix(target, companion), ignored);
    }
    return target;
}

}  // namespace Engine
