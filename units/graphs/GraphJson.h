#pragma once
// Small JSON checks shared by the stages of the behaviour-graph reader.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "units/graphs/NodeTypes.h"

namespace Game::Graphs {

std::string Quoted(std::string_view text);
// "a, b, c", or "none".
std::string List(const std::vector<std::string>& names);
// `object` is an object with no member outside `allowed`; else fails naming `what` or the
// unknown member.
void CheckMembers(const Engine::Json& object, std::initializer_list<std::string_view> allowed,
                  std::string_view what);
// The kind of a literal value, none for anything else (a "$setting" included).
std::optional<ValueKind> LiteralKind(const Engine::Json& value);
// "$name": a setting's value in place of a literal.
bool IsReference(const Engine::Json& value);

}  // namespace Game::Graphs
