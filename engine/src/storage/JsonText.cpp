// Text form of Engine::Json: parsing with line and column, and writing.

#include <algorithm>

#include "storage/JsonImpl.h"

namespace Engine {
namespace {
// nlohmann counts the bytes read up to and including the offending one.
std::string LineAndColumn(std::string_view text, std::size_t bytesRead) {
    std::size_t at = std::min(bytesRead > 0 ? bytesRead - 1 : 0, text.size());
    std::string_view before = text.substr(0, at);
    std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
    std::size_t newline = before.rfind('\n');
    std::size_t column = newline == std::string_view::npos ? at + 1 : at - newline;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "[json.exception.parse_error.101] parse error at line 2, column 7: syntax error ..." →
// "syntax error ..."; the location is computed from the byte position instead.
std::string_view Reason(std::string_view what) {
    std::size_t column = what.find("column ");
    std::size_t colon =
        column == std::string_view::npos ? what.find("] ") : what.find(": ", column);
    if (colon == std::string_view::npos) return what;
    return what.substr(colon + 2);
}
}  // namespace

Json Json::Parse(std::string_view text, std::string_view sourceName) {
    std::string source(sourceName);
    JsonTree tree;
    try {
        tree = JsonTree::parse(text.data(), text.data() + text.size());
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(source + ": " + LineAndColumn(text, e.byte) + ": " +
                        std::string(Reason(e.what())));
    } catch (const nlohmann::json::exception& e) {
        throw DataError(source + ": " + std::string(Reason(e.what())));
    }
    return JsonAccess::Fresh(std::move(tree), std::move(source));
}

std::string Json::Dump() const {
    return Dump(-1);
}

std::string Json::Dump(int indent) const {
    return JsonAccess::Read(*this).dump(indent < 0 ? -1 : indent, ' ', false,
                                        nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine
