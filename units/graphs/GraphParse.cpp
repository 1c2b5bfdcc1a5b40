/*
 * Turns the JSON document of a graph into records, going down from ParseGraph to settings,
 * parameters and states, and from a state to its transitions and their conditions. Each level
 * refuses unknown members and wrong types where they stand. Records keep the Json values beside
 * the decoded kinds and modes, so the later stages can still point at the source. Names are not
 * looked up here, apart from node types and condition modes: whether a state, parameter or setting
 * exists is left to CheckGraph. Where the result of AsString is thrown away, the call is there for
 * its type check alone.
 */
#include <string>

#include "units/graphs/GraphJson.h"
#include "units/graphs/GraphRecord.h"

namespace Game::Graphs {
namespace {
using Engine::Json;
using T = Engine::AnimatorParameterType;

// These words stand in place of a default value and mark a setting as required.
std::optional<ValueKind> KindNamed(std::string_view name) {
    if (name == "number") return ValueKind::Number;
    if (name == "vector") return ValueKind::Vector;
    if (name == "bool") return ValueKind::Bool;
    return std::nullopt;
}

// The match is exact and case-sensitive, so "greater" is refused.
Engine::AnimatorConditionMode ModeNamed(const Json& mode) {
    using M = Engine::AnimatorConditionMode;
    static const std::pair<const char*, M> modes[] = {
        {"If", M::If},     {"IfNot", M::IfNot},   {"Greater", M::Greater},
        {"Less", M::Less}, {"Equals", M::Equals}, {"NotEqual", M::NotEqual}};
    std::string text = mode.AsString();
    for (const auto& [name, m] : modes)
        if (text == name) return m;
    mode.Fail("unknown condition mode " + Quoted(text) +
              " (expected If, IfNot, Greater, Less, Equals or NotEqual)");
}

// Whether a "$setting" names a setting of this kind is for the check stage.
GraphValue ParseValue(const Json& v, ValueKind kind) {
    // LiteralKind gives an empty optional for a plain string, and that differs from every kind, so
    // "3" in quotes fails where 3 passes. A "$speed" skips the test and is kept with the kind
    // wanted here, which CheckReference compares later.
    if (!IsReference(v) && LiteralKind(v) != kind)
        v.Fail("expected " + std::string(KindText(kind)) + " or a \"$setting\"");
    return {v, kind};
}

std::vector<GraphSetting> ParseSettings(const Json& settings) {
    if (!settings.IsObject()) settings.Fail("expected an object of settings");
    std::vector<GraphSetting> out;
    for (const std::string& key : settings.Keys()) {
        Json v = settings[key];
        // A reference is written as '$' plus the name, and just one '$' is cut off on lookup, so
        // names must not begin with one.
        if (key.empty() || key.front() == '$')
            v.Fail("expected a setting name that does not start with '$'");
        GraphSetting s;
        s.name = key;
        // "speed": 3 makes an optional number setting with default 3, while "target": "vector"
        // makes a required one whose value stays null. The two cannot be confused, because a
        // string is never a literal.
        if (std::optional<ValueKind> kind = LiteralKind(v)) {
            s.kind = *kind;
            s.value = v;
        } else if (std::optional<ValueKind> required =
                       v.IsString() ? KindNamed(v.AsString()) : std::nullopt) {
            s.kind = *required;
            s.required = true;
        } else {
            v.Fail(
                "expected a default value (a number, true or false, or [x, y, z]) or the kind of "
                "a setting every level must give (\"number\", \"vector\" or \"bool\")");
        }
        out.push_back(std::move(s));
    }
    return out;
}

// A bare true or 2 is short for a bool or float parameter with that default. A bare 2 gives a
// float even though it is whole, so an int or a trigger needs the object form, and so does a
// default taken from a "$setting".
GraphParameter ParseParameter(const std::string& name, const Json& p) {
    GraphParameter out;
    out.name = name;
    if (p.IsBool()) {
        out.type = T::Bool;
        out.defaultValue = GraphValue{p, ValueKind::Bool};
        return out;
    }
    if (p.IsNumber()) {
        out.type = T::Float;
        out.defaultValue = GraphValue{p, ValueKind::Number};
        return out;
    }
    CheckMembers(p, {"type", "default"},
                 "true or false, a number, or {\"type\": ..., \"default\": ...}");
    Json type = p.Get("type");
    std::string word = type.AsString();
    Json def = p["default"];
    // Number serves both float and int; only bool changes it.
    ValueKind kind = ValueKind::Number;
    if (word == "bool") {
        out.type = T::Bool;
        kind = ValueKind::Bool;
    } else if (word == "float") {
        out.type = T::Float;
    } else if (word == "int") {
        out.type = T::Int;
    } else if (word == "trigger") {
        out.type = T::Trigger;
        if (!def.IsMissing()) def.Fail("expected no default: a trigger starts unset");
    } else {
        type.Fail("unknown parameter type " + Quoted(word) +
                  " (expected bool, int, float or trigger)");
    }
    // With no default written, defaultValue stays empty, which CheckReference accepts.
    if (!def.IsMissing()) out.defaultValue = ParseValue(def, kind);
    return out;
}

std::vector<GraphParameter> ParseParameters(const Json& parameters) {
    if (!parameters.IsObject()) parameters.Fail("expected an object of parameters");
    std::vector<GraphParameter> out;
    for (const std::string& key : parameters.Keys())
        out.push_back(ParseParameter(key, parameters[key]));
    return out;
}

GraphCondition ParseCondition(const Json& c) {
    CheckMembers(c, {"parameter", "mode", "threshold"}, "a condition object");
    GraphCondition out;
    out.parameter = c.Get("parameter");
    (void)out.parameter.AsString();
    out.mode = c.Get("mode");
    out.modeValue = ModeNamed(out.mode);
    // If and IfNot test a flag and refuse a threshold; the other four modes compare with a number
    // and ask for one. A stray threshold is thus an error and not silently ignored.
    const bool numeric = out.modeValue != Engine::AnimatorConditionMode::If &&
                         out.modeValue != Engine::AnimatorConditionMode::IfNot;
    if (numeric)
        out.threshold = ParseValue(c.Get("threshold"), ValueKind::Number);
    else if (c.Has("threshold"))
        c["threshold"].Fail("expected no threshold for the mode " + out.mode.AsString());
    return out;
}

// The string "patrol" means the same as {"to": "patrol"}: no conditions and no exit time. An empty
// conditions array also gives the same record as leaving it out.
GraphTransition ParseTransition(const Json& t) {
    GraphTransition out;
    if (t.IsObject()) {
        CheckMembers(t, {"to", "exitTime", "conditions"}, "a transition object");
        out.to = t.Get("to");
        if (t.Has("exitTime")) out.exitTime = ParseValue(t["exitTime"], ValueKind::Number);
        if (t.Has("conditions")) {
            Json conditions = t["conditions"];
            if (!conditions.IsArray()) conditions.Fail("expected an array of conditions");
            for (const Json& c : conditions.Elements())
                out.conditions.push_back(ParseCondition(c));
        }
    } else if (t.IsString()) {
        out.to = t;
    } else {
        t.Fail("expected a state name or a transition object");
    }
    (void)out.to.AsString();
    return out;
}

GraphState ParseState(const Json& s) {
    CheckMembers(s, {"name", "node", "next", "transitions"}, "a state object");
    GraphState state;
    state.name = s.Get("name");
    if (state.name.AsString().empty()) state.name.Fail("expected a state name");

    // A node is written as "TimeNode" or as {"type": "TimeNode", "time": 2}. Both forms lead to
    // typeValue, so errors about the type point at the name itself.
    Json node = s.Get("node");
    Json typeValue = node.IsObject() ? node.Get("type") : node;
    if (!typeValue.IsString())
        typeValue.Fail("expected a node type name or {\"type\": ..., <setting>}");
    const std::string typeName = typeValue.AsString();
    // The pointer leads into the static table of NodeTypes(), which outlives the records.
    state.type = FindNodeType(typeName);
    if (!state.type)
        typeValue.Fail("unknown node type " + Quoted(typeName) +
                       " (expected one of: " + NodeTypeNames() + ")");
    // A type with a setting must use the object form, as a bare name has no room for the value. A
    // type without one may use either form, but the object may then hold nothing except "type".
    // Only the value's kind is tested here; field.check is not called.
    if (state.type->field) {
        const NodeField& field = *state.type->field;
        if (!node.IsObject())
            node.Fail("expected {\"type\": " + Quoted(typeName) + ", " + Quoted(field.name) +
                      ": ...}: " + typeName + " needs its " + field.name);
        CheckMembers(node, {"type", field.name}, "a node object");
        state.field = ParseValue(node.Get(field.name), field.kind);
    } else if (node.IsObject()) {
        CheckMembers(node, {"type"}, "a node object");
    }

    // A state may have neither member and then has no transitions. "next" goes through
    // ParseTransition too, so it takes an object with conditions as well as a plain state name.
    if (s.Has("next") && s.Has("transitions"))
        s["next"].Fail("expected either \"next\" or \"transitions\", not both");
    if (s.Has("next")) {
        state.transitions.push_back(ParseTransition(s["next"]));
    } else if (s.Has("transitions")) {
        Json list = s["transitions"];
        if (!list.IsArray()) list.Fail("expected an array of transitions");
        for (const Json& t : list.Elements())
            state.transitions.push_back(ParseTransition(t));
    }
    return state;
}
}  // namespace

GraphRecord ParseGraph(const Json& doc) {
    CheckMembers(doc, {"description", "settings", "parameters", "entry", "states"},
                 "a behaviour graph object");
    if (doc.Has("description")) (void)doc["description"].AsString();
    GraphRecord graph;
    if (doc.Has("settings")) graph.settings = ParseSettings(doc["settings"]);
    if (doc.Has("parameters")) graph.parameters = ParseParameters(doc["parameters"]);
    Json states = doc.Get("states");
    // At least one state is needed, because a graph without an entry starts in its first state.
    if (!states.IsArray() || states.Size() == 0)
        states.Fail("expected a non-empty array of states");
    for (const Json& s : states.Elements())
        graph.states.push_back(ParseState(s));
    // A missing entry is stored as it is, and CheckGraph asks IsMissing() before using it.
    graph.entry = doc["entry"];
    if (!graph.entry.IsMissing()) (void)graph.entry.AsString();
    return graph;
}

}  // namespace Game::Graphs
