/*
 * Reads text files from one content folder and refuses any name that would leave it. ReadText goes
 * through Resolve, and Resolve and Exists both rely on ResolveOrEmpty, which throws ContentError
 * for a forbidden name but reports a path the system cannot resolve through an error code. The
 * folder is a single process-wide path that SetRoot replaces, so a new root applies to the calls
 * made after it.
 */
#include "engine/Content.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef HIDESEEK_DEFAULT_CONTENT_DIR
#define HIDESEEK_DEFAULT_CONTENT_DIR "content"
#endif

namespace Engine {
namespace fs = std::filesystem;

namespace {
fs::path& RootPath() {
    // Made absolute at the first use, so a later change of working directory does not move the
    // default folder.
    static fs::path root = fs::absolute(HIDESEEK_DEFAULT_CONTENT_DIR).lexically_normal();
    return root;
}

[[noreturn]] void Reject(std::string_view relative, std::string_view reason) {
    std::string message = "content path \"";
    message += relative;
    message += "\": ";
    message += reason;
    throw ContentError(message);
}

// weakly_canonical resolves every symlink of the part that exists, so a link that points
// out of the folder is caught here as well as a plain "..".
bool IsInside(const fs::path& candidate, const fs::path& root) {
    // Compared part by part, not as text: with root /a/content, /a/content2/x gives
    // "../content2/x" and is outside, though the strings share a prefix. The root itself gives "."
    // and counts as inside.
    fs::path rel = candidate.lexically_relative(root);
    if (rel.empty()) return false;
    return *rel.begin() != "..";
}
}  // namespace

void Content::SetRoot(fs::path root) {
    RootPath() = fs::absolute(root).lexically_normal();
}

const fs::path& Content::Root() {
    return RootPath();
}

namespace {
// Resolve, but a path the system cannot resolve (a name too long, say) comes back empty
// instead of throwing: only what would leave the folder throws.
fs::path ResolveOrEmpty(std::string_view relative, std::error_code& failure) {
    if (relative.empty()) Reject(relative, "the path is empty");
    if (relative.find('\0') != std::string_view::npos)
        Reject(relative, "the path holds a NUL byte");
    fs::path path(relative);
    if (path.is_absolute() || path.has_root_directory() || path.has_root_name()) {
        Reject(relative, "absolute paths are not allowed");
    }
    for (const fs::path& part : path) {
        if (part == "..") Reject(relative, "\"..\" is not allowed");
    }
    std::error_code ec;
    // The root is resolved like the candidate; were it a symlink left as it is, no resolved file
    // would appear to lie below it.
    fs::path root = fs::weakly_canonical(Content::Root(), ec);
    if (ec) Reject(relative, "the content folder cannot be resolved: " + ec.message());
    fs::path resolved = fs::weakly_canonical(root / path, failure);
    if (failure) return {};
    if (!IsInside(resolved, root)) Reject(relative, "it leaves the content folder");
    return resolved;
}
}  // namespace

fs::path Content::Resolve(std::string_view relative) {
    std::error_code ec;
    fs::path resolved = ResolveOrEmpty(relative, ec);
    if (ec) Reject(relative, "it cannot be resolved: " + ec.message());
    return resolved;
}

// An unresolvable name is merely false here, but a forbidden one still throws.
bool Content::Exists(std::string_view relative) {
    std::error_code ec;
    fs::path resolved = ResolveOrEmpty(relative, ec);
    return !ec && fs::exists(resolved, ec);
}

std::string Content::ReadText(std::string_view relative) {
    fs::path file = Resolve(relative);
    std::error_code ec;
    // Some platforms let a stream open a folder, so this is asked before opening.
    if (fs::is_directory(file, ec)) {
        throw ContentError(file.string() + ": cannot be read: it is a folder");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ContentError(file.string() + ": cannot be read: " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ContentError(file.string() + ": read failed");
    return std::move(text).str();
}

}  // namespace Engine
