#pragma once
// The tree behind Engine::Json: a shared, ordered document and a place in it.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace Engine {

using JsonTree = nlohmann::ordered_json;

struct JsonDocument {
    JsonTree root;
    std::string source;
};

// Views share their document. A change is made in a document of the view's own (Json::Own),
// so a shared document never changes and node pointers into it stay valid.
struct Json::Impl {
    std::shared_ptr<JsonDocument> doc;
    const JsonTree* node = nullptr;  // null for a missing member
    std::string path;                // of the node, or of the object that lacks the member
    std::string missingKey;
};

struct JsonAccess {
    static Json Fresh(JsonTree value, std::string source = {}, std::string path = {});
    static Json Child(const Json& parent, const JsonTree& node, std::string path);
    static Json Missing(const Json& parent, std::string_view key);
    // The value's tree; DataError "missing member" for a missing one.
    static const JsonTree& Read(const Json& value);
    // Like Read, but a missing member reads as null.
    static const JsonTree& Peek(const Json& value);
    // The tree to put into another document: moved out when nothing else shares it.
    static JsonTree Take(Json&& value);
    static const std::string& NodePath(const Json& value);
};

// "a string", "an array", ... as error messages name them.
const char* JsonKindName(const JsonTree& value);
// One JSON-pointer step, with "~" and "/" escaped.
void AppendPointerStep(std::string& path, std::string_view key);
std::string JsonWhere(std::string_view source, std::string_view path);

}  // namespace Engine
