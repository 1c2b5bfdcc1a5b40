/*
 * Holds the table that links each node type name in a graph file to its setting, the range of that
 * setting and a function that makes the node. Parsing finds rows by name through FindNodeType, and
 * NodeTypeNames lists them for errors. A new node type needs its include and one row here. The
 * range functions return an empty string for a good value and the error text otherwise.
 */
#include "units/graphs/NodeTypes.h"

#include "units/nodes/GoToLastSeePlayerPositionNode.h"
#include "units/nodes/GoToRandomPointInRadiusNode.h"
#include "units/nodes/PathToNode.h"
#include "units/nodes/PathToRandomPositionNode.h"
#include "units/nodes/RotateByNode.h"
#include "units/nodes/RotateToPlayerNode.h"
#include "units/nodes/TimeNode.h"

namespace Game::Graphs {
namespace {
using Enemy::Node;
using Engine::Vec3;

// Generous bounds: a node waits no longer than the longest level lasts, turns at most ten
// times round and wanders no farther than a large level is wide. A number too large for a
// float reads as infinite and is out of every range.
constexpr float kMaxTime = 600, kMaxAngle = 3600, kMaxRadius = 100;

// Both ends count as valid: 0 and 600 pass, 601 fails. NaN fails too, since its comparisons are
// false. The limits are also spelled out in the messages, so a changed constant needs its text
// changed.
std::string Seconds(float v) {
    return v >= 0 && v <= kMaxTime ? ""
                                   : "expected a number of seconds of 0 or more and at most 600";
}
// Unlike a time, a radius of 0 is refused.
std::string Radius(float v) {
    return v > 0 && v <= kMaxRadius ? "" : "expected a radius in metres above 0 and at most 100";
}
// Negative angles are allowed, so -90 passes.
std::string Angle(float v) {
    return v >= -kMaxAngle && v <= kMaxAngle ? "" : "expected an angle from -3600 to 3600 degrees";
}

// The three makers share one signature so that a single std::function type in the table can hold
// any of them. Each ignores the arguments its node has no use for, and every call makes a new
// node.
template <class T>
std::shared_ptr<Node> Plain(float, Vec3) {
    return std::make_shared<T>();
}
template <class T>
std::shared_ptr<Node> WithNumber(float number, Vec3) {
    return std::make_shared<T>(number);
}
template <class T>
std::shared_ptr<Node> WithVector(float, Vec3 vector) {
    return std::make_shared<T>(vector);
}
}  // namespace

std::string_view KindText(ValueKind kind) {
    switch (kind) {
        case ValueKind::Number:
            return "a number";
        case ValueKind::Vector:
            return "a vector [x, y, z]";
        case ValueKind::Bool:
            return "true or false";
    }
    return "?";
}

const std::vector<NodeType>& NodeTypes() {
    // Built on the first call and constant from then on, so pointers to its rows stay valid until
    // the program ends. The row order is the order of names in error texts. PathToNode has an
    // empty check, and calling an empty std::function throws, so it has to be tested before use.
    static const std::vector<NodeType> types = {
        {"TimeNode", NodeField{"time", ValueKind::Number, Seconds}, WithNumber<Enemy::TimeNode>},
        {"RotateToPlayerNode", NodeField{"time", ValueKind::Number, Seconds},
         WithNumber<Enemy::RotateToPlayerNode>},
        {"RotateByNode", NodeField{"angle", ValueKind::Number, Angle},
         WithNumber<Enemy::RotateByNode>},
        {"PathToNode", NodeField{"position", ValueKind::Vector, {}}, WithVector<Enemy::PathToNode>},
        {"GoToRandomPointInRadiusNode", NodeField{"radius", ValueKind::Number, Radius},
         WithNumber<Enemy::GoToRandomPointInRadiusNode>},
        {"GoToLastSeePlayerPositionNode", std::nullopt,
         Plain<Enemy::GoToLastSeePlayerPositionNode>},
        {"PathToRandomPositionNode", std::nullopt, Plain<Enemy::PathToRandomPositionNode>},
    };
    return types;
}

// Exact, case-sensitive match; null when no row has the name.
const NodeType* FindNodeType(std::string_view name) {
    for (const NodeType& type : NodeTypes())
        if (type.name == name) return &type;
    return nullptr;
}

std::string NodeTypeNames() {
    std::string names;
    for (const NodeType& type : NodeTypes())
        names += (names.empty() ? "" : ", ") + type.name;
    return names;
}

}  // namespace Game::Graphs
