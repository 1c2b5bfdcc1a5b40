#pragma once
// The behaviour node types a graph file may name, with the one setting each may carry.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace Game::Enemy {
class Node;
}

namespace Game::Graphs {

enum class ValueKind { Number, Vector, Bool };

// "a number", "a vector [x, y, z]", "true or false".
std::string_view KindText(ValueKind kind);

struct NodeField {
    std::string name;  // as written in a graph file: "time"
    ValueKind kind = ValueKind::Number;
    // For numbers: the error text when a value is out of range ("expected ... at least 0"),
    // empty when the value is fine.
    std::function<std::string(float)> check;
};

struct NodeType {
    std::string name;  // the class name: "TimeNode"
    std::optional<NodeField> field;
    // A prototype carrying the field's value (number or vector, as its kind says).
    std::function<std::shared_ptr<Enemy::Node>(float number, Engine::Vec3 vector)> make;
};

// In a fixed order.
const std::vector<NodeType>& NodeTypes();
const NodeType* FindNodeType(std::string_view name);
// "TimeNode, RotateToPlayerNode, ..."
std::string NodeTypeNames();

}  // namespace Game::Graphs
