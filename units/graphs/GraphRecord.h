#pragma once
// A behaviour graph file as records, and the three stages that turn it into an animator
// controller: parse (the file's shape), check (the records against each other), build (one
// unit's values resolved and their ranges checked, the controller made). Each stage throws
// Engine::DataError at the place of the fault. Records keep their JSON values, which carry
// the place they were read from.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "units/graphs/NodeTypes.h"

namespace Game::Graphs {

// Level files place points by map cell; this turns a cell into a world point.
using CellToWorld = std::function<Engine::Vec3(Engine::Vec2 cell)>;

struct GraphSetting {
    std::string name;
    ValueKind kind = ValueKind::Number;
    Engine::Json value;  // the default, or a unit's override; null when required and not given
    bool required = false;
};

// A value as written: a literal of the kind its place asks for, or "$name" of a setting.
struct GraphValue {
    Engine::Json at;
    ValueKind kind = ValueKind::Number;
};

struct GraphParameter {
    std::string name;
    Engine::AnimatorParameterType type = Engine::AnimatorParameterType::Float;
    std::optional<GraphValue> defaultValue;
};

struct GraphCondition {
    Engine::Json parameter;  // the parameter's name where it is written
    Engine::Json mode;
    Engine::AnimatorConditionMode modeValue = Engine::AnimatorConditionMode::If;
    std::optional<GraphValue> threshold;  // numeric modes only
};

struct GraphTransition {
    Engine::Json to;
    std::optional<GraphValue> exitTime;  // none: 1
    std::vector<GraphCondition> conditions;
};

struct GraphState {
    Engine::Json name;
    const NodeType* type = nullptr;
    std::optional<GraphValue> field;  // none when the type has no setting
    std::vector<GraphTransition> transitions;
};

struct GraphRecord {
    std::vector<GraphSetting> settings;
    std::vector<GraphParameter> parameters;
    std::vector<GraphState> states;
    Engine::Json entry;  // missing: the first state
};

// Members, kinds of literals, node types and condition modes.
GraphRecord ParseGraph(const Engine::Json& document);
// State names once each; transitions and the entry to known states; conditions on known
// parameters of a fitting type; "$setting" to a setting of the right kind.
void CheckGraph(const GraphRecord& graph);
// `settings` are the graph's with one unit's values: a required one that has no value yet
// (the graph file checked alone) reads as unknown, and the range checks that need it are
// skipped. `name` and `source` name the graph in errors.
std::shared_ptr<const Engine::AnimatorController> BuildGraph(
    const GraphRecord& graph, const std::vector<GraphSetting>& settings,
    const CellToWorld& cellToWorld, std::string_view name, std::string_view source);

}  // namespace Game::Graphs
