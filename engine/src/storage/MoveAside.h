#pragma once

#include <filesystem>
#include <system_error>

namespace Engine {

// Renames a file that cannot be used, with its "-wal" and "-shm" companions, to
// "<file>.corrupt-<UTC time>" (plus "-2", "-3", ... when taken), so that it is kept for
// inspection and an earlier one is never replaced. Returns the new path.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec);

}  // namespace Engine
