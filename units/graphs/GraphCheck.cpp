/*
 * Cross-checks a parsed graph and throws through Json::Fail at the first fault, so the error
 * carries the place in the file. CheckGraph gathers the state names first, then walks parameters,
 * states, transitions and conditions in nested loops, and looks at the entry last. Nothing is
 * changed or returned: a normal return is the only sign of success. The parse stage must have run
 * before, since the code here relies on the kinds and modes it filled in.
 */
#include <algorithm>
#include <string>

#include "units/graphs/GraphJson.h"
#include "units/graphs/GraphRecord.h"

namespace Game::Graphs {
namespace {
using Engine::Json;

// If takes a bool or a trigger, IfNot a bool alone. The modes left over (Greater, Less, Equals,
// NotEqual) compare numbers, so they need a float or an int: Greater on a bool is refused.
bool Fits(Engine::AnimatorConditionMode mode, Engine::AnimatorParameterType type) {
    using M = Engine::AnimatorConditionMode;
    using T = Engine::AnimatorParameterType;
    if (mode == M::If) return type == T::Bool || type == T::Trigger;
    if (mode == M::IfNot) return type == T::Bool;
    return type == T::Float || type == T::Int;
}

const char* TypeWord(Engine::AnimatorParameterType type) {
    using T = Engine::AnimatorParameterType;
    switch (type) {
        case T::Bool:
            return "bool";
        case T::Int:
            return "int";
        case T::Float:
            return "float";
        case T::Trigger:
            return "trigger";
    }
    return "?";
}

// Absent values and literals pass at once, as parsing has already matched literals to their kind.
// For "$speed" the '$' is cut off and "speed" is looked up; the setting's kind must then equal the
// kind that the place of use asks for.
void CheckReference(const std::optional<GraphValue>& value,
                    const std::vector<GraphSetting>& settings) {
    if (!value || !IsReference(value->at)) return;
    const Json& v = value->at;
    const std::string name = v.AsString().substr(1);
    for (const GraphSetting& s : settings) {
        if (s.name != name) continue;
        if (s.kind != value->kind)
            v.Fail("the setting " + Quoted(name) + " is " + std::string(KindText(s.kind)) +
                   "; expected " + std::string(KindText(value->kind)) + " here");
        return;
    }
    std::vector<std::string> names;
    for (const GraphSetting& s : settings)
        names.push_back("$" + s.name);
    v.Fail("unknown setting " + Quoted(v.AsString()) +
           " (expected one of the graph's settings: " + List(names) + ")");
}

std::vector<std::string> StateNames(const GraphRecord& graph) {
    std::vector<std::string> names;
    for (size_t i = 0; i < graph.states.size(); ++i) {
        const Json& nameValue = graph.states[i].name;
        std::string name = nameValue.AsString();
        // Only earlier states are compared, so the error lands on the second use of a name and
        // quotes the path of the first. names[j] and graph.states[j] stay in step because one name
        // is pushed per state.
        for (size_t j = 0; j < i; ++j)
            if (names[j] == name)
                nameValue.Fail("duplicate state name " + Quoted(name) + " (first at " +
                               graph.states[j].name.Path() + ")");
        names.push_back(std::move(name));
    }
    return names;
}

// `what` is put straight in front of the quoted name, so it has to end in a space.
void CheckState(const Json& to, const std::vector<std::string>& names, const char* what) {
    std::string name = to.AsString();
    if (std::find(names.begin(), names.end(), name) == names.end())
        to.Fail(std::string(what) + Quoted(name) + " (expected one of: " + List(names) + ")");
}

void CheckCondition(const GraphCondition& c, const GraphRecord& graph) {
    std::string name = c.parameter.AsString();
    auto p = std::find_if(graph.parameters.begin(), graph.parameters.end(),
                          [&](const GraphParameter& x) { return x.name == name; });
    if (p == graph.parameters.end()) {
        std::vector<std::string> names;
        for (const GraphParameter& x : graph.parameters)
            names.push_back(x.name);
        c.parameter.Fail("unknown parameter " + Quoted(name) +
                         " (expected one of the graph's parameters: " + List(names) + ")");
    }
    // Fail above does not return, so `p` points at a real parameter here.
    if (!Fits(c.modeValue, p->type))
        c.mode.Fail("the mode " + c.mode.AsString() + " does not fit the " + TypeWord(p->type) +
                    " parameter " + Quoted(name));
    CheckReference(c.threshold, graph.settings);
}
}  // namespace

void CheckGraph(const GraphRecord& graph) {
    // All names are collected before any transition is looked at, so a state may lead to one
    // written further down.
    const std::vector<std::string> names = StateNames(graph);
    for (const GraphParameter& p : graph.parameters)
        CheckReference(p.defaultValue, graph.settings);
    for (const GraphState& state : graph.states) {
        CheckReference(state.field, graph.settings);
        for (const GraphTransition& t : state.transitions) {
            CheckState(t.to, names, "unknown state ");
            CheckReference(t.exitTime, graph.settings);
            for (const GraphCondition& c : t.conditions)
                CheckCondition(c, graph);
        }
    }
    if (!graph.entry.IsMissing()) CheckState(graph.entry, names, "unknown entry state ");
}

}  // namespace Game::Graphs
