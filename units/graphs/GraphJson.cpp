/*
 * Supplies the text and type helpers with which the graph stages test JSON values and word their
 * errors. LiteralKind and IsReference split values between them: a string has no literal kind, and
 * only a string can be a reference.
 */
#include "units/graphs/GraphJson.h"

#include <algorithm>

namespace Game::Graphs {
namespace {
// Exactly three numbers: [1, 2] and [1, 2, "3"] are both refused.
bool IsVectorArray(const Engine::Json& v) {
    if (!v.IsArray() || v.Size() != 3) return false;
    for (const Engine::Json& e : v.Elements())
        if (!e.IsNumber()) return false;
    return true;
}
}  // namespace

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

void CheckMembers(const Engine::Json& object, std::initializer_list<std::string_view> allowed,
                  std::string_view what) {
    // Tested before Keys() is read, so a value of the wrong type is reported as such and not by
    // its members.
    if (!object.IsObject()) object.Fail("expected " + std::string(what));
    for (const std::string& key : object.Keys())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            std::vector<std::string> names(allowed.begin(), allowed.end());
            object[key].Fail("unknown member " + Quoted(key) + " (expected " + List(names) + ")");
        }
}

std::optional<ValueKind> LiteralKind(const Engine::Json& v) {
    if (v.IsBool()) return ValueKind::Bool;
    if (v.IsNumber()) return ValueKind::Number;
    if (IsVectorArray(v)) return ValueKind::Vector;
    return std::nullopt;
}

bool IsReference(const Engine::Json& v) {
    if (!v.IsString()) return false;
    std::string text = v.AsString();
    // The empty test must come first, since front() on an empty string is undefined. A lone "$"
    // counts as a reference.
    return !text.empty() && text.front() == '$';
}

}  // namespace Game::Graphs
