/*
 * Takes an option's value from the command line and tells folders from other paths without
 * throwing.
 */
#include "app/ArgReader.h"

#include <filesystem>

namespace App {

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Only a double dash is refused, so "-5" is taken and left to the caller's range check.
bool ArgReader::Value(std::string& out) {
    if (at_ + 1 >= args_.size() || args_[at_ + 1].rfind("--", 0) == 0) return false;
    out = args_[++at_];
    return true;
}

}  // namespace App
