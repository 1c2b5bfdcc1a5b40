/*
 * Loads behaviour graphs by name and keeps them for later calls. Get first tries a quick table
 * keyed by content root and name, then a second one keyed by resolved path that owns the graphs,
 * and parses a file only when both miss. The quick table holds plain pointers into the owning one,
 * so the two must be emptied together.
 */
#include "units/graphs/GraphLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/Content.h"

namespace Game::Graphs {
namespace {
namespace fs = std::filesystem;

// By resolved file path, so a new content root reads its own files.
std::map<std::string, std::unique_ptr<BehaviourGraph>>& Cache() {
    static std::map<std::string, std::unique_ptr<BehaviourGraph>> cache;
    return cache;
}

// By content root and name: a graph asked for again (each unit of a level asks) comes back
// without resolving its path on the file system again.
std::map<std::string, const BehaviourGraph*>& Known() {
    static std::map<std::string, const BehaviourGraph*> known;
    return known;
}

std::string RelativePath(std::string_view name) {
    return std::string(GraphLibrary::kFolder) + "/" + std::string(name) + ".json";
}

std::string NamesText() {
    std::string out;
    for (const std::string& n : GraphLibrary::Names())
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none in content/graphs" : out;
}
}  // namespace

bool GraphLibrary::IsValidName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

const BehaviourGraph& GraphLibrary::Get(std::string_view name) {
    std::string known = Engine::Content::Root().string();
    // The line break keeps root and name apart: without it, root "/a" with name "bc" and root
    // "/ab" with name "c" would share a key.
    known += '\n';
    known += name;
    if (auto found = Known().find(known); found != Known().end()) return *found->second;
    // The name is validated before it becomes part of a path, so "../x" is refused without a file
    // lookup.
    if (!IsValidName(name) || !Engine::Content::Exists(RelativePath(name)))
        throw UnknownGraph("unknown behaviour graph \"" + std::string(name) +
                           "\" (expected one of: " + NamesText() + ")");
    const std::string relative = RelativePath(name);
    const std::string key = Engine::Content::Resolve(relative).string();
    auto& cache = Cache();
    auto found = cache.find(key);
    if (found == cache.end()) {
        // When Parse throws, nothing has been stored, and the next Get reads the file again.
        auto graph = std::make_unique<BehaviourGraph>(BehaviourGraph::Parse(
            Engine::Content::ReadText(relative), relative, std::string(name)));
        found = cache.emplace(key, std::move(graph)).first;
    }
    Known().emplace(std::move(known), found->second.get());
    return *found->second;
}

std::vector<std::string> GraphLibrary::Names() {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path folder = Engine::Content::Resolve(kFolder);
    // With `ec` given, a folder that can't be opened yields an empty range here, and the list
    // comes back empty.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        if (IsValidName(stem)) names.push_back(std::move(stem));
    }
    // Directory order is unspecified, so sorting keeps lists and error texts stable.
    std::sort(names.begin(), names.end());
    return names;
}

// References handed out by Get dangle after this call, because the owning table destroys its
// graphs.
void GraphLibrary::Clear() {
    Known().clear();
    Cache().clear();
}

}  // namespace Game::Graphs
