/*
 * Builds one animator controller from a checked graph record and one set of setting values. A
 * resolver replaces each "$name" with its value, then parameters, states with their nodes, and
 * transitions are assembled into a single layer. A required setting that has no value yet resolves
 * to none, which builds as zero or false and skips range checks, so a file can be tested before
 * any level supplies it. The finished controller is validated as a whole before it is returned.
 */
#include <stdexcept>
#include <string>

#include "units/graphs/GraphJson.h"
#include "units/graphs/GraphRecord.h"
#include "units/nodes/Node.h"

namespace Game::Graphs {
namespace {
using Engine::Json;

// A node's state holds it until the node lets go; the state's length only scales exit times.
constexpr float kStateLength = 1;
constexpr const char* kLayerName = "Base Layer";

// Values of one build: a literal is itself, "$name" reads the setting (its default in the
// graph file or the unit's override), both checked by the earlier stages.
class Resolver {
  public:
    Resolver(const std::vector<GraphSetting>& settings, const CellToWorld& cellToWorld)
        : settings_(settings), cellToWorld_(cellToWorld) {}

    // The located value, or none for a required setting not given yet.
    std::optional<Json> Value(const GraphValue& v) const {
        if (!IsReference(v.at)) return v.at;
        // "$wait" becomes "wait" and is matched against the settings. A null value there marks a
        // required setting still unset and comes back as none, while an unknown name fails at the
        // reference.
        const std::string name = v.at.AsString().substr(1);
        for (const GraphSetting& s : settings_)
            if (s.name == name) return s.value.IsNull() ? std::nullopt : std::optional(s.value);
        v.at.Fail("unknown setting " + Quoted(v.at.AsString()));
    }

    // None reads as 0 here and as false below, so a caller that tests a range must first ask
    // whether there was a value at all.
    static float Number(const std::optional<Json>& v) { return v ? v->AsFloat() : 0.0f; }
    static bool Bool(const std::optional<Json>& v) { return v && v->AsBool(); }

    Engine::Vec3 Vector(const std::optional<Json>& v) const {
        if (!v) return {};
        if (v->IsArray()) return {v->At(0).AsFloat(), v->At(1).AsFloat(), v->At(2).AsFloat()};
        // {"cell": [column, row]} from a level file, checked when the override was taken.
        Json cell = v->Get("cell");
        // A cell can be converted only with the level's map. Given one, {"cell": [3, 7]} is passed
        // on as column 3, row 7, and the result is the world position.
        if (!cellToWorld_) v->Fail("expected a vector [x, y, z]: map cells need a level");
        return cellToWorld_({cell.At(0).AsFloat(), cell.At(1).AsFloat()});
    }

  private:
    // Both are references, so a resolver must not outlive the arguments of the build that made it.
    const std::vector<GraphSetting>& settings_;
    const CellToWorld& cellToWorld_;
};

Engine::AnimatorParameter BuildParameter(const GraphParameter& p, const Resolver& resolve) {
    using T = Engine::AnimatorParameterType;
    Engine::AnimatorParameter out;
    out.name = p.name;
    out.type = p.type;
    if (!p.defaultValue) return out;
    std::optional<Json> v = resolve.Value(*p.defaultValue);
    // A trigger matches no branch and keeps the parameter's initial values, as does an int whose
    // required setting is unset.
    if (p.type == T::Bool)
        out.defaultBool = Resolver::Bool(v);
    else if (p.type == T::Float)
        out.defaultFloat = Resolver::Number(v);
    else if (p.type == T::Int && v)
        out.defaultInt = v->AsInt();
    return out;
}

Engine::AnimatorTransition BuildTransition(const GraphTransition& t, const Resolver& resolve) {
    Engine::AnimatorTransition out;
    // Every transition has an exit time, 1 unless the file gives another, so even one without
    // conditions waits for the state's progress and cannot fire on entry.
    out.hasExitTime = true;
    out.exitTime = 1;
    if (t.exitTime) {
        std::optional<Json> exit = resolve.Value(*t.exitTime);
        out.exitTime = Resolver::Number(exit);
        // An unset setting reads as 0, which this range would refuse, so the test applies only to
        // a real value: 0.5 passes, 0 and 1.5 fail.
        if (exit && !(out.exitTime > 0 && out.exitTime <= 1))
            exit->Fail(
                "expected an exit time above 0 and at most 1 (a node holds its state until it "
                "has completed)");
    }
    for (const GraphCondition& c : t.conditions) {
        Engine::AnimatorCondition cond;
        cond.parameter = c.parameter.AsString();
        cond.mode = c.modeValue;
        if (c.threshold) cond.threshold = Resolver::Number(resolve.Value(*c.threshold));
        out.conditions.push_back(std::move(cond));
    }
    out.destination = t.to.AsString();
    return out;
}
}  // namespace

std::shared_ptr<const Engine::AnimatorController> BuildGraph(
    const GraphRecord& graph, const std::vector<GraphSetting>& settings,
    const CellToWorld& cellToWorld, std::string_view name, std::string_view source) {
    const Resolver resolve(settings, cellToWorld);
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->name = std::string(name);
    for (const GraphParameter& p : graph.parameters)
        controller->parameters.push_back(BuildParameter(p, resolve));

    Engine::AnimatorLayer layer;
    layer.name = kLayerName;
    for (const GraphState& s : graph.states) {
        Engine::AnimatorState state;
        state.name = s.name.AsString();
        state.length = kStateLength;
        float number = 0;
        Engine::Vec3 vector;
        if (s.field) {
            // Relies on a state carrying a field only when its node type declares one; the type's
            // field is read without a test.
            const NodeField& field = *s.type->field;
            std::optional<Json> v = resolve.Value(*s.field);
            if (field.kind == ValueKind::Vector) {
                vector = resolve.Vector(v);
            } else {
                number = Resolver::Number(v);
                // The check returns a problem text, empty when the number is fine. It is skipped
                // for an unset setting, whose 0 would be refused by a radius that must be above 0.
                if (v && field.check)
                    if (std::string problem = field.check(number); !problem.empty())
                        v->Fail(problem + " for the " + field.name + " of " + s.type->name +
                                " in state " + Quoted(state.name) + " of behaviour graph " +
                                Quoted(name));
            }
        }
        // Each build makes its own node, so controllers from separate builds share none. Whichever
        // of the number and the vector the type does not use is still zero.
        state.behaviours.push_back(s.type->make(number, vector));
        // File order is kept because the first transition whose conditions hold is the one taken.
        for (const GraphTransition& t : s.transitions)
            state.transitions.push_back(BuildTransition(t, resolve));
        layer.states.push_back(std::move(state));
    }
    if (!graph.entry.IsMissing()) layer.defaultState = graph.entry.AsString();
    controller->layers.push_back(std::move(layer));
    // Validation needs the complete controller, so it comes last. Its exception is turned into a
    // DataError that names the source, the same type the other checks raise.
    try {
        controller->Validate();
    } catch (const std::invalid_argument& e) {
        throw Engine::DataError(std::string(source) + ": " + e.what());
    }
    return controller;
}

}  // namespace Game::Graphs
