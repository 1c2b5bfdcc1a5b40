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

std::string NotNegative(float v) {
    return v >= 0 ? "" : "expected a number of seconds of 0 or more";
}
std::string Positive(float v) {
    return v > 0 ? "" : "expected a radius in metres above 0";
}
std::string AnyNumber(float) {
    return "";
}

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
    static const std::vector<NodeType> types = {
        {"TimeNode", NodeField{"time", ValueKind::Number, NotNegative},
         WithNumber<Enemy::TimeNode>},
        {"RotateToPlayerNode", NodeField{"time", ValueKind::Number, NotNegative},
         WithNumber<Enemy::RotateToPlayerNode>},
        {"RotateByNode", NodeField{"angle", ValueKind::Number, AnyNumber},
         WithNumber<Enemy::RotateByNode>},
        {"PathToNode", NodeField{"position", ValueKind::Vector, {}}, WithVector<Enemy::PathToNode>},
        {"GoToRandomPointInRadiusNode", NodeField{"radius", ValueKind::Number, Positive},
         WithNumber<Enemy::GoToRandomPointInRadiusNode>},
        {"GoToLastSeePlayerPositionNode", std::nullopt,
         Plain<Enemy::GoToLastSeePlayerPositionNode>},
        {"PathToRandomPositionNode", std::nullopt, Plain<Enemy::PathToRandomPositionNode>},
    };
    return types;
}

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
