/*
 * Turns an authored animator controller into flat, index-based tables, rejecting bad data with an
 * exception whose text says where it was found. Compile registers the parameters first, then takes
 * each layer in two passes: states, then transitions. That order matters because conditions are
 * resolved against the parameters already in the output, and each transition range is written into
 * a state entry that must exist. Place carries the location text down through these steps, and
 * Validate and the FindState lookups share the same helpers.
 */
#include "engine/AnimatorController.h"

#include <stdexcept>
#include <string>

#include "AnimatorCompiled.h"
#include "engine/Animator.h"

namespace Engine {
namespace {
const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    // Reached when the value matches no enumerator, for instance after a cast from a bad integer.
    return "?";
}

// Decides which tests a parameter type allows. A trigger can be tested with If but not IfNot, and
// the numeric comparisons take floats and ints alike.
bool Fits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
            return type == T::Bool || type == T::Trigger;
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
        case M::Equals:
        case M::NotEqual:
            return type == T::Float || type == T::Int;
    }
    return false;
}

// An immutable trail of where checking has got to. Each step returns a longer copy, so one layer's
// Place can serve all its states. Fail then yields text such as "animator controller 'Hero', layer
// 'Base', state 'Run', transition 2: ...".
class Place {
  public:
    explicit Place(const AnimatorController& c) : text_("animator controller '" + c.name + "'") {}
    Place Layer(const AnimatorLayer& l) const { return Place(text_ + ", layer '" + l.name + "'"); }
    Place State(const AnimatorState& s) const { return Place(text_ + ", state '" + s.name + "'"); }
    // Indices are zero-based in the code but shown from one, so i = 0 reads "transition 1".
    Place Transition(size_t i) const {
        return Place(text_ + ", transition " + std::to_string(i + 1));
    }
    Place AnyTransition(size_t i) const {
        return Place(text_ + ", any-state transition " + std::to_string(i + 1));
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::invalid_argument(text_ + ": " + what);
    }

  private:
    explicit Place(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

// Returns the index in out.parameters, or -1. It compares hashes, not names, which gives one clear
// answer because Compile refuses two parameters with equal hashes.
int FindParameter(const CompiledController& out, const std::string& name) {
    int hash = Animator::StringToHash(name);
    for (size_t i = 0; i < out.parameters.size(); ++i)
        if (out.parameters[i].nameHash == hash) return int(i);
    return -1;
}

// Searches the source layer by name. The index is also valid for the compiled states, since
// Compile appends them in the same order.
int IndexOfState(const AnimatorLayer& layer, std::string_view name) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return int(i);
    return -1;
}

// Appends one transition and its conditions to the layer's shared arrays. The caller records the
// transition range, so all transitions of one state must be added back to back. A failure throws
// midway, but the half-built tables are locals of Compile and are discarded.
void AddTransition(const AnimatorLayer& layer, const AnimatorTransition& t, const Place& at,
                   CompiledController& out, CompiledLayer& cl) {
    CompiledTransition ct;
    ct.destination = IndexOfState(layer, t.destination);
    if (ct.destination < 0)
        at.Fail("unknown destination state '" + t.destination + "' (expected a state of layer '" +
                layer.name + "')");
    // Written as a negated comparison so that NaN is refused too. The value is not checked when
    // hasExitTime is off.
    if (t.hasExitTime && !(t.exitTime >= 0)) at.Fail("expected an exit time of 0 or more");
    ct.hasExitTime = t.hasExitTime;
    ct.exitTime = t.exitTime;
    ct.canTransitionToSelf = t.canTransitionToSelf;
    // Conditions of all transitions share one array. If it holds 3 entries and this transition
    // adds 2, firstCondition is 3 and conditionCount becomes 2.
    ct.firstCondition = uint32_t(cl.conditions.size());
    for (const AnimatorCondition& cond : t.conditions) {
        int p = FindParameter(out, cond.parameter);
        if (p < 0) at.Fail("condition on unknown parameter '" + cond.parameter + "'");
        if (!Fits(cond.mode, out.parameters[p].type))
            at.Fail("condition does not fit the " + std::string(TypeName(out.parameters[p].type)) +
                    " parameter '" + cond.parameter + "'");
        cl.conditions.push_back({cond.mode, p, cond.threshold});
    }
    ct.conditionCount = uint32_t(cl.conditions.size()) - ct.firstCondition;
    cl.transitions.push_back(ct);
}
}  // namespace

// The pointer refers to an element of states, so it goes stale once that container moves or
// removes the element. Null means no state has the name.
AnimatorState* AnimatorLayer::FindState(std::string_view stateName) {
    int i = IndexOfState(*this, stateName);
    return i < 0 ? nullptr : &states[i];
}

const AnimatorState* AnimatorLayer::FindState(std::string_view stateName) const {
    int i = IndexOfState(*this, stateName);
    return i < 0 ? nullptr : &states[i];
}

// Runs the full compile and drops the result, so validation and playing accept exactly the same
// controllers.
void AnimatorController::Validate() const {
    (void)Compile(*this);
}

CompiledController Compile(const AnimatorController& c) {
    Place at(c);
    CompiledController out;
    for (const AnimatorParameter& p : c.parameters) {
        if (p.name.empty()) at.Fail("expected a name for every parameter");
        if (FindParameter(out, p.name) >= 0)
            at.Fail("duplicate parameter '" + p.name + "' (or a name with the same hash)");
        out.parameters.push_back(
            {Animator::StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    for (const AnimatorLayer& layer : c.layers) {
        Place atLayer = at.Layer(layer);
        if (layer.states.empty()) atLayer.Fail("expected at least one state");
        CompiledLayer cl;
        cl.name = layer.name;
        // An empty name selects state 0, which exists because a layer without states was refused
        // above.
        cl.defaultState = layer.defaultState.empty() ? 0 : IndexOfState(layer, layer.defaultState);
        if (cl.defaultState < 0) atLayer.Fail("unknown default state '" + layer.defaultState + "'");
        for (const AnimatorState& s : layer.states) {
            Place atState = atLayer.State(s);
            int hash = Animator::StringToHash(s.name);
            for (const CompiledState& other : cl.states)
                if (other.nameHash == hash)
                    atState.Fail("duplicate state name (or a name with the same hash)");
            if (!(s.length > 0)) atState.Fail("expected a positive length in seconds");
            for (const auto& b : s.behaviours)
                if (!b) atState.Fail("expected a behaviour, found none");
            // The two zeros are the transition range, filled in by the next loop.
            cl.states.push_back({hash, s.speed, s.length, s.loop, 0, 0});
        }
        // With states owning 2, 0 and 3 transitions, firstTransition becomes 0, 2 and 2, and the
        // any-state block starts at 5.
        for (size_t i = 0; i < layer.states.size(); ++i) {
            const AnimatorState& s = layer.states[i];
            Place atState = atLayer.State(s);
            cl.states[i].firstTransition = uint32_t(cl.transitions.size());
            for (size_t t = 0; t < s.transitions.size(); ++t)
                AddTransition(layer, s.transitions[t], atState.Transition(t), out, cl);
            cl.states[i].transitionCount =
                uint32_t(cl.transitions.size()) - cl.states[i].firstTransition;
        }
        cl.firstAny = uint32_t(cl.transitions.size());
        for (size_t t = 0; t < layer.anyStateTransitions.size(); ++t)
            AddTransition(layer, layer.anyStateTransitions[t], atLayer.AnyTransition(t), out, cl);
        cl.anyCount = uint32_t(cl.transitions.size()) - cl.firstAny;
        out.layers.push_back(std::move(cl));
    }
    return out;
}

}  // namespace Engine
