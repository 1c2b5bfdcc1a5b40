#pragma once
// The content folder (scenes, resources, graphs). Every path read from data or the
// command line is resolved through here and can never reach outside the folder.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Content {
  public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Throws ContentError for absolute paths, "..", or anything that leaves the root.
    static std::filesystem::path Resolve(std::string_view relative);
    // False also for a path the system cannot resolve (a name too long); throws
    // ContentError like Resolve for one that is not allowed.
    static bool Exists(std::string_view relative);
    // Throws ContentError naming the file when it cannot be read.
    static std::string ReadText(std::string_view relative);
};

}  // namespace Engine
