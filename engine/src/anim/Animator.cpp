/*
 * Runs a controller's state machines, one per layer. Update moves each layer's time, takes at most
 * one transition whose conditions hold, and calls the behaviours of the states it leaves, enters
 * or stays in. When nothing but time would change, the animator rests: its stored times stand
 * still and readers add what the pass's clock has run since. So whatever changes an animator must
 * call WakeUp first, which counts the rest in and puts it back into the pass. Callbacks may change
 * the animator while it updates; each layer's serial reveals a change of state, and
 * changedInUpdate keeps it from resting on old results.
 */
#include "engine/Animator.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "AnimationSystem.h"
#include "AnimatorCompiled.h"
#include "engine/AnimatorController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Engine {
namespace {
// Accumulated frame times land a few ulps short of an exact exit time.
constexpr float kExitTimeTolerance = 1e-5f;

// One slot whatever the parameter's type. SetParameter writes all three members, with zero or
// false in those its type does not use.
struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;  // bools and triggers
};

struct LayerRun {
    int current = 0;
    float time = 0;        // seconds in the current state
    bool entered = false;  // OnStateEnter delivered for `current`
    int pending = -1;      // a Play waiting for the next update
    float pendingNormalizedTime = 0;
    uint32_t serial = 0;  // grows on every change of state: callbacks may change it under us
    std::vector<std::vector<std::shared_ptr<StateBehaviour>>> behaviours;  // per state
};

std::string TypeName(const StateBehaviour& b) {
    int status = 0;
    // Given no buffer, this allocates one with malloc, hence the free below; freeing null is
    // harmless when it fails, and the raw type name is used then.
    char* out = abi::__cxa_demangle(typeid(b).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && out ? out : typeid(b).name();
    std::free(out);
    return name;
}

enum class Callback { Enter, Update, Exit };
}  // namespace

// What the animator runs on. The compiled controller, the layers and the parameters are sized
// together, so an index into one fits the others; Install replaces them as a set, and
// SetController refuses to do so during an update, which lets the update hold references into
// them.
struct Animator::Impl {
    std::shared_ptr<const AnimatorController> controller;
    CompiledController compiled;
    std::vector<LayerRun> layers;
    std::vector<ParamValue> params;
    bool updating = false;
    bool registered = false;
    uint64_t place = 0;  // in the animation pass's order
    // Out of the pass: the layers' times go on from restClock (frozen while disabled).
    bool resting = false;
    bool frozen = false;
    double restClock = 0;
    bool changedInUpdate = false;  // a callback changed something the next update reads
    bool settled = false;          // the last update found no transition to take

    // Awake and SetController both call this, and whichever comes first settles the place. A
    // second Add would give the animator two places in the pass.
    void Register(Animator& self) {
        if (registered) return;
        registered = true;
        place = Runtime::Get<AnimationSystem>().Add(self);
    }

    static double Clock() {
        auto* system = Runtime::TryGet<AnimationSystem>();
        return system ? system->Clock() : 0;
    }
    float LayerTime(const Animator& self, int layer) const {
        const LayerRun& r = layers[layer];
        // Awake or frozen, the stored time is already right.
        if (!resting || frozen) return r.time;
        const float rate = self.speed_ * compiled.layers[layer].states[r.current].speed;
        // For example, 0.5 s stored, a clock that went from 10 to 12 and a rate of 0.5 give 1.5 s.
        // The clocks are subtracted as doubles, so a long run does not cost the small difference
        // its precision. A negative rate stops at 0, as it does in UpdateLayer.
        return std::max(0.0f, r.time + float(Clock() - restClock) * rate);
    }
    // Counts the rest into the layers' times.
    void Materialize(const Animator& self) {
        // The flags must still say how the animator rested, as LayerTime goes by them.
        for (int l = 0; l < int(layers.size()); ++l)
            layers[l].time = LayerTime(self, l);
        // Moved on after the loop, because LayerTime measures from it; moving it first would lose
        // the whole rest.
        restClock = Clock();
    }
    // Nothing but time would change the animator: no pending entry, no behaviour that wants
    // updates, no transition that time alone could make true.
    bool CanRest(const Animator& self) const {
        // After a transition, or a change made by a callback, the next update may find something
        // to do that this one could not see.
        if (!settled || changedInUpdate) return false;
        for (size_t l = 0; l < layers.size(); ++l) {
            const LayerRun& r = layers[l];
            if (!r.entered || r.pending >= 0) return false;
            for (const auto& b : r.behaviours[r.current])
                if (b->WantsUpdates()) return false;
            const CompiledLayer& cl = compiled.layers[l];
            const CompiledState& state = cl.states[r.current];
            const bool timeMoves = self.speed_ * state.speed != 0;
            auto waits = [&](const CompiledTransition& t) {
                // An exit time can be reached just by waiting, so it keeps the animator awake
                // while time moves. A transition with conditions alone cannot come true by
                // waiting: it takes a new parameter value, and SetParameter wakes the animator.
                return (t.hasExitTime && timeMoves) || (!t.hasExitTime && t.conditionCount == 0);
            };
            for (uint32_t i = 0; i < cl.anyCount; ++i)
                if (waits(cl.transitions[cl.firstAny + i])) return false;
            for (uint32_t i = 0; i < state.transitionCount; ++i)
                if (waits(cl.transitions[state.firstTransition + i])) return false;
        }
        return true;
    }

    // Clones the controller's behaviour prototypes and makes it current.
    void Install(std::shared_ptr<const AnimatorController> c, CompiledController cc) {
        // Built aside and moved in at the end, so that a throw on the way leaves the controller in
        // use untouched.
        std::vector<LayerRun> runs(cc.layers.size());
        for (size_t l = 0; l < runs.size(); ++l) {
            const AnimatorLayer& layer = c->layers[l];
            runs[l].current = cc.layers[l].defaultState;
            runs[l].behaviours.resize(layer.states.size());
            for (size_t s = 0; s < layer.states.size(); ++s)
                for (const auto& proto : layer.states[s].behaviours) {
                    // The prototypes belong to the controller, which several animators may share;
                    // a clone for each animator keeps what a behaviour stores apart.
                    auto clone = proto->Clone();
                    const StateBehaviour& p = *proto;
                    // Catches a class that inherits its parent's Clone: the copy would be of the
                    // parent's type and would quietly lose the subclass's callbacks.
                    if (!clone || typeid(*clone) != typeid(p))
                        throw std::invalid_argument(
                            "animator controller '" + c->name + "', layer '" + layer.name +
                            "', state '" + layer.states[s].name + "': behaviour " + TypeName(p) +
                            " must override Clone() to return a " + TypeName(p));
                    runs[l].behaviours[s].push_back(std::move(clone));
                }
        }
        controller = std::move(c);
        compiled = std::move(cc);
        layers = std::move(runs);
        // Comes last, since it reads the defaults from the newly installed `compiled`.
        ResetParameters();
    }

    void ResetParameters() {
        params.assign(compiled.parameters.size(), {});
        for (size_t i = 0; i < params.size(); ++i) {
            const CompiledParameter& p = compiled.parameters[i];
            params[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
        }
    }

    // Where two states share a hash, the first one wins.
    int StateIndex(int layer, int hash) const {
        const auto& states = compiled.layers[layer].states;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].nameHash == hash) return int(i);
        return -1;
    }

    int ParamIndex(int hash) const {
        for (size_t i = 0; i < compiled.parameters.size(); ++i)
            if (compiled.parameters[i].nameHash == hash) return int(i);
        return -1;
    }

    // The normalized time is not wrapped: 3 s into a looping state of 2 s gives 1.5, so its whole
    // part counts the finished rounds.
    AnimatorStateInfo Info(int layer, int state, float time) const {
        const CompiledState& s = compiled.layers[layer].states[state];
        return {s.nameHash, time / s.length, s.length, s.speed, s.loop};
    }
    // Reads the stored time, which stands still during a rest. It suits the update, which has
    // woken the animator; outside it, LayerTime gives the right value.
    AnimatorStateInfo Info(int layer) const {
        const LayerRun& r = layers[layer];
        return Info(layer, r.current, r.time);
    }

    bool Holds(const CompiledCondition& c) const {
        const ParamValue& v = params[c.parameter];
        bool isInt = compiled.parameters[c.parameter].type == AnimatorParameterType::Int;
        // Ints are compared as floats, which hold whole numbers exactly up to 16777216; beyond
        // that, neighbouring ints can compare equal.
        float number = isInt ? float(v.i) : v.f;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                return v.b;
            case AnimatorConditionMode::IfNot:
                return !v.b;
            case AnimatorConditionMode::Greater:
                return number > c.threshold;
            case AnimatorConditionMode::Less:
                return number < c.threshold;
            case AnimatorConditionMode::Equals:
                return number == c.threshold;
            case AnimatorConditionMode::NotEqual:
                return number != c.threshold;
        }
        return false;
    }

    bool CanTake(int layer, const CompiledTransition& t, bool fromAnyState) const {
        const LayerRun& r = layers[layer];
        // Otherwise a transition from any state whose condition stays true would restart its own
        // destination on each update.
        if (fromAnyState && !t.canTransitionToSelf && t.destination == r.current) return false;
        if (t.hasExitTime) {
            // As the time is not wrapped, an exit time is a threshold passed once and not a point
            // met in each round: in a 2 s state, 0.75 allows the transition from 1.5 s on, later
            // rounds included.
            float normalized = r.time / compiled.layers[layer].states[r.current].length;
            if (normalized + kExitTimeTolerance < t.exitTime) return false;
        }
        const CompiledLayer& cl = compiled.layers[layer];
        for (uint32_t i = 0; i < t.conditionCount; ++i)
            if (!Holds(cl.conditions[t.firstCondition + i])) return false;
        return true;
    }

    // Transitions from any state go before those of the current state, and within each group the
    // first that holds wins, so their order in the controller is their priority. The pointer stays
    // good through the callbacks, because the controller cannot be replaced during an update.
    const CompiledTransition* ChooseTransition(int layer) const {
        const CompiledLayer& cl = compiled.layers[layer];
        for (uint32_t i = 0; i < cl.anyCount; ++i)
            if (CanTake(layer, cl.transitions[cl.firstAny + i], true))
                return &cl.transitions[cl.firstAny + i];
        const CompiledState& s = cl.states[layers[layer].current];
        for (uint32_t i = 0; i < s.transitionCount; ++i)
            if (CanTake(layer, cl.transitions[s.firstTransition + i], false))
                return &cl.transitions[s.firstTransition + i];
        return nullptr;
    }

    // Clears just the triggers the taken transition names; others stay set and wait. Parameters
    // are shared by the layers, and these update in order, so a trigger used up on layer 0 no
    // longer holds for layer 1 in the same update.
    void ConsumeTriggers(int layer, const CompiledTransition& t) {
        const CompiledLayer& cl = compiled.layers[layer];
        for (uint32_t i = 0; i < t.conditionCount; ++i) {
            int p = cl.conditions[t.firstCondition + i].parameter;
            if (compiled.parameters[p].type == AnimatorParameterType::Trigger) params[p].b = false;
        }
    }

    // Runs one callback of every behaviour of `state`; stops early when a callback has
    // changed the layer's state (the change wins). False when it did.
    bool Notify(Animator& self, Callback which, int layer, int state,
                const AnimatorStateInfo& info) {
        LayerRun& r = layers[layer];
        // Of what a callback can do to its animator, Rebind raises the serial. Play merely leaves
        // a request for the next update, so the remaining behaviours still get their call.
        const uint32_t serial = r.serial;
        const auto& list = r.behaviours[state];
        for (size_t i = 0; i < list.size(); ++i) {
            struct {
                StateBehaviour* behaviour;
                Animator* animator;
                const AnimatorStateInfo* info;
                int layer;
                Callback which;
            } call{list[i].get(), &self, &info, layer, which};
            Runtime::Guard([&call] {
                switch (call.which) {
                    case Callback::Enter:
                        call.behaviour->OnStateEnter(*call.animator, *call.info, call.layer);
                        break;
                    case Callback::Update:
                        call.behaviour->OnStateUpdate(*call.animator, *call.info, call.layer);
                        break;
                    case Callback::Exit:
                        call.behaviour->OnStateExit(*call.animator, *call.info, call.layer);
                        break;
                }
            });
            if (r.serial != serial) return false;
        }
        return true;
    }

    void SwitchTo(Animator& self, int layer, int target, float normalizedTime) {
        LayerRun& r = layers[layer];
        const int old = r.current;
        const bool wasEntered = r.entered;
        // Taken before the fields change, so that the exit callbacks get the old state with the
        // time at which it was left.
        const AnimatorStateInfo oldInfo = Info(layer);
        // The animator reads as being in the new state during both callbacks.
        r.current = target;
        // Half of a 2 s state, given as 0.5, starts it at 1 s.
        r.time = normalizedTime * compiled.layers[layer].states[target].length;
        r.entered = true;
        // Raised before the callbacks, since Notify compares against the value it finds on its
        // start.
        ++r.serial;
        // A state that was never entered gets no exit: a Play before the first update goes
        // straight to its target. If an exit callback rebinds the animator, the entry is dropped
        // too.
        if (wasEntered && !Notify(self, Callback::Exit, layer, old, oldInfo)) return;
        Notify(self, Callback::Enter, layer, target, Info(layer));
    }

    // False when the layer took a transition or changed state otherwise.
    bool UpdateLayer(Animator& self, int layer, float dt) {
        LayerRun& r = layers[layer];
        const uint32_t serialAtStart = r.serial;
        bool justEntered = false;
        if (r.pending >= 0) {
            int target = r.pending;
            // Cleared before the callbacks run, so that a Play made by one of them is kept for the
            // next update.
            r.pending = -1;
            SwitchTo(self, layer, target, r.pendingNormalizedTime);
            justEntered = true;
        } else if (!r.entered) {
            r.entered = true;
            ++r.serial;
            Notify(self, Callback::Enter, layer, r.current, Info(layer));
            justEntered = true;
        }
        if (!r.entered) return false;  // an entry callback rebound the animator
        // The speed is read now, after the entry callbacks: one may have set it to 0.
        const CompiledState& state = compiled.layers[layer].states[r.current];
        // Time also moves in the update that enters a state, so a state can be entered and left
        // again within one update.
        r.time += dt * self.speed_ * state.speed;
        if (r.time < 0) r.time = 0;
        if (const CompiledTransition* t = ChooseTransition(layer)) {
            ConsumeTriggers(layer, *t);
            // The new state starts at 0; time by which the old one overran its exit point is not
            // carried over.
            SwitchTo(self, layer, t->destination, 0);
            return false;
        }
        const uint32_t serial = r.serial;
        // The update callback is left out in the update that entered the state and in one that
        // takes a transition.
        if (!justEntered) Notify(self, Callback::Update, layer, r.current, Info(layer));
        // An entry raises the serial by exactly one, say from 4 to 5. Any other value means that a
        // callback changed the state as well, and the layer does not count as settled.
        return r.serial == serial && (!justEntered || r.serial == serialAtStart + 1);
    }
};

bool AnimatorStateInfo::IsName(std::string_view name) const {
    return nameHash == Animator::StringToHash(name);
}

Animator::Animator() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the unique_ptr needs that to delete it.
Animator::~Animator() = default;

void Animator::Awake() {
    impl_->Register(*this);
}

bool Animator::Resting() const {
    return impl_->resting;
}

// Must come before the change it announces, so that the time rested is counted under the old
// speed, state and controller. Safe to repeat: an animator that is awake does no more than note
// the call during an update.
void Animator::WakeUp() {
    if (impl_->updating) impl_->changedInUpdate = true;
    if (!impl_->resting) return;
    // Goes before the flags are cleared, because LayerTime adds the rest only while `resting` is
    // set.
    impl_->Materialize(*this);
    impl_->resting = impl_->frozen = false;
    // During a pass the system holds the animator back and takes it in afterwards, so its updates
    // start again with the next frame.
    if (auto* system = Runtime::TryGet<AnimationSystem>()) system->Wake(*this, impl_->place);
}

void Animator::OnEnable() {
    // OnDisable left it at rest and frozen. The time spent disabled adds nothing, and the animator
    // joins the pass again.
    WakeUp();
}

void Animator::OnDisable() {
    RestDisabled();
}

// A disabled animator does not advance: a resting one's time stops here.
void Animator::RestDisabled() {
    if (impl_->resting && impl_->frozen) return;
    // Counts in the time up to now while the rest is not yet frozen; after the next line that time
    // would no longer be added.
    if (impl_->resting) impl_->Materialize(*this);
    impl_->resting = impl_->frozen = true;
}

void Animator::SetSpeed(float speed) {
    // Counts the rest at the old speed: after 2 s at speed 1, a change to 3 must add 2 s, not 6.
    WakeUp();
    speed_ = speed;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (impl_->updating)
        throw std::logic_error("Animator: the controller cannot change during its own update");
    WakeUp();
    // No controller leaves an animator with no layers or parameters. It keeps its place in the
    // pass, and Update returns early.
    if (!controller) {
        impl_->controller.reset();
        impl_->compiled = {};
        impl_->layers.clear();
        impl_->params.clear();
        return;
    }
    // Compiled into a local first, so the old controller stays in use if compiling or installing
    // throws.
    CompiledController compiled = Compile(*controller);
    impl_->Install(std::move(controller), std::move(compiled));
    impl_->Register(*this);
}

const std::shared_ptr<const AnimatorController>& Animator::Controller() const {
    return impl_->controller;
}

int Animator::layerCount() const {
    return int(impl_->layers.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (size_t i = 0; i < impl_->compiled.layers.size(); ++i)
        if (impl_->compiled.layers[i].name == layerName) return int(i);
    return -1;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    int state = -1;
    // With -1 the first layer that has the state is used, and `layer` becomes its index. If none
    // has it, the warning below reports -1.
    if (layer == -1) {
        for (int l = 0; l < layerCount() && state < 0; ++l)
            if ((state = impl_->StateIndex(l, stateHash)) >= 0) layer = l;
    } else if (layer >= 0 && layer < layerCount()) {
        state = impl_->StateIndex(layer, stateHash);
    }
    if (state < 0) {
        LogConsole::Warning("Animator on '" + GetGameObject().Path() + "': no state with hash " +
                            std::to_string(stateHash) + " on layer " + std::to_string(layer));
        return;
    }
    WakeUp();
    // Only a request, carried out by the next update. A later Play on the same layer replaces it,
    // and naming the current state restarts that state, with its exit and entry callbacks.
    impl_->layers[layer].pending = state;
    impl_->layers[layer].pendingNormalizedTime = normalizedTime;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

bool Animator::HasState(int layer, int stateHash) const {
    return layer >= 0 && layer < layerCount() && impl_->StateIndex(layer, stateHash) >= 0;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    // A bad layer throws here, while Play warns and goes on: there is no state info that could
    // stand for "none".
    if (layer < 0 || layer >= layerCount())
        throw std::out_of_range("Animator on '" + GetGameObject().Path() + "': no layer " +
                                std::to_string(layer) + " (it has " + std::to_string(layerCount()) +
                                ")");
    // Uses LayerTime, so a resting animator can be asked without waking it.
    return impl_->Info(layer, impl_->layers[layer].current, impl_->LayerTime(*this, layer));
}

// Taken from layer 0 alone. At a normalized time of 2.25 a looping state gives 0.25; a state that
// does not loop holds at 1 once it is past its end.
AnimatorPose Animator::Pose() const {
    if (impl_->layers.empty()) return {};
    AnimatorStateInfo info = impl_->Info(0, impl_->layers[0].current, impl_->LayerTime(*this, 0));
    float t = info.loop ? info.normalizedTime - std::floor(info.normalizedTime)
                        : std::min(info.normalizedTime, 1.0f);
    return {info.nameHash, t};
}

void Animator::Update(float deltaTime) {
    // A callback that updates its own animator again is ignored: the running update
    // already takes whatever it asked for, or the next one does.
    if (!impl_->controller || impl_->updating) return;
    // The rest is counted in first, so deltaTime adds to an up-to-date time.
    WakeUp();
    impl_->updating = true;
    impl_->changedInUpdate = false;
    bool settled = true;
    // UpdateLayer stands left of the && so that it runs for each layer; the other way round, one
    // unsettled layer would keep those after it from updating.
    for (int l = 0; l < layerCount(); ++l)
        settled = impl_->UpdateLayer(*this, l, deltaTime) && settled;
    impl_->updating = false;
    impl_->settled = settled;
    if (impl_->CanRest(*this)) {
        impl_->resting = true;
        // A call from outside can update a disabled animator; it may rest too, but its time must
        // not run on.
        impl_->frozen = !IsActiveAndEnabled();
        // The pass advances its clock before it updates the animators, so this frame's delta,
        // already in the layers' times, is not counted again.
        impl_->restClock = Impl::Clock();
    }
}

// Back to the default states and parameter values. No exit callbacks run; the next update delivers
// the entry callbacks again. The behaviours are the same objects as before and keep what they have
// stored.
void Animator::Rebind() {
    WakeUp();
    for (size_t l = 0; l < impl_->layers.size(); ++l) {
        LayerRun& r = impl_->layers[l];
        r.current = impl_->compiled.layers[l].defaultState;
        r.time = 0;
        r.entered = false;
        r.pending = -1;
        // Tells an update in progress that the state changed under it, so that it stops calling
        // the old state's behaviours.
        ++r.serial;
    }
    impl_->ResetParameters();
}

namespace {
const char* TypeWord(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Int:
            return "an int";
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

using PT = AnimatorParameterType;
}  // namespace

// Index of parameter `hash` if it has `type`; otherwise a warning and -1. `name` only
// labels the warning (empty when the caller gave a hash).
int Animator::ParameterIndex(int hash, AnimatorParameterType type, std::string_view name) const {
    int i = impl_->ParamIndex(hash);
    if (i >= 0 && impl_->compiled.parameters[i].type == type) return i;
    std::string label = name.empty() ? "#" + std::to_string(hash) : "'" + std::string(name) + "'";
    LogConsole::Warning("Animator on '" + GetGameObject().Path() + "': parameter " + label +
                        (i < 0 ? " does not exist" : std::string(" is not ") + TypeWord(type)));
    return -1;
}

void Animator::SetParameter(int hash, AnimatorParameterType type, std::string_view name, float f,
                            int n, bool b) {
    int i = ParameterIndex(hash, type, name);
    // An unknown name or a wrong type leaves a resting animator at rest. A valid one wakes it even
    // when the value is the same as before.
    if (i < 0) return;
    WakeUp();
    auto& v = impl_->params[i];
    v.f = f;
    v.i = n;
    v.b = b;
}

void Animator::SetBool(int nameHash, bool value) {
    SetParameter(nameHash, PT::Bool, {}, 0, 0, value);
}
// The overloads by name hash it on each call and pass the name along for the warning; those by
// hash can only show the number.
void Animator::SetBool(std::string_view name, bool value) {
    SetParameter(StringToHash(name), PT::Bool, name, 0, 0, value);
}
// A trigger is not accepted as a bool: asking for one here logs a warning and gives false. Reading
// a parameter does not wake the animator.
bool Animator::GetBool(int nameHash) const {
    int i = ParameterIndex(nameHash, PT::Bool, {});
    return i >= 0 && impl_->params[i].b;
}
bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(StringToHash(name), PT::Bool, name);
    return i >= 0 && impl_->params[i].b;
}
// Stays set until a transition with the trigger among its conditions is taken, or until
// ResetTrigger or Rebind clears it.
void Animator::SetTrigger(int nameHash) {
    SetParameter(nameHash, PT::Trigger, {}, 0, 0, true);
}
void Animator::SetTrigger(std::string_view name) {
    SetParameter(StringToHash(name), PT::Trigger, name, 0, 0, true);
}
void Animator::ResetTrigger(int nameHash) {
    SetParameter(nameHash, PT::Trigger, {}, 0, 0, false);
}
void Animator::ResetTrigger(std::string_view name) {
    SetParameter(StringToHash(name), PT::Trigger, name, 0, 0, false);
}
void Animator::SetFloat(int nameHash, float value) {
    SetParameter(nameHash, PT::Float, {}, value, 0, false);
}
void Animator::SetFloat(std::string_view name, float value) {
    SetParameter(StringToHash(name), PT::Float, name, value, 0, false);
}
// A missing parameter or one of another type reads as 0, with a warning, so the result alone does
// not tell it from a real 0.
float Animator::GetFloat(int nameHash) const {
    int i = ParameterIndex(nameHash, PT::Float, {});
    return i >= 0 ? impl_->params[i].f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    int i = ParameterIndex(StringToHash(name), PT::Float, name);
    return i >= 0 ? impl_->params[i].f : 0.0f;
}
void Animator::SetInteger(int nameHash, int value) {
    SetParameter(nameHash, PT::Int, {}, 0, value, false);
}
void Animator::SetInteger(std::string_view name, int value) {
    SetParameter(StringToHash(name), PT::Int, name, 0, value, false);
}
int Animator::GetInteger(int nameHash) const {
    int i = ParameterIndex(nameHash, PT::Int, {});
    return i >= 0 ? impl_->params[i].i : 0;
}
int Animator::GetInteger(std::string_view name) const {
    int i = ParameterIndex(StringToHash(name), PT::Int, name);
    return i >= 0 ? impl_->params[i].i : 0;
}

const std::vector<std::shared_ptr<StateBehaviour>>& Animator::GetBehaviours(int layer,
                                                                            int stateHash) const {
    // Static, so that the reference returned for an unknown layer or state stays valid. A
    // reference to a real list lasts until the controller is replaced.
    static const std::vector<std::shared_ptr<StateBehaviour>> none;
    if (layer < 0 || layer >= layerCount()) return none;
    int state = impl_->StateIndex(layer, stateHash);
    return state < 0 ? none : impl_->layers[layer].behaviours[state];
}

// Layer by layer, and in state order within each. The list is a copy, but its pointers share the
// animator's own behaviours.
std::vector<std::shared_ptr<StateBehaviour>> Animator::AllBehaviours() const {
    std::vector<std::shared_ptr<StateBehaviour>> all;
    for (const LayerRun& r : impl_->layers)
        for (const auto& list : r.behaviours)
            all.insert(all.end(), list.begin(), list.end());
    return all;
}

std::unique_ptr<Component> Animator::Clone() const {
    auto copy = std::make_unique<Animator>();
    copy->speed_ = speed_;
    // The copy starts fresh: default states, default parameters and new clones of the controller's
    // prototypes, not of this animator's behaviours. The compiled form is copied, which saves
    // compiling again. The copy has no place in the pass until its own Awake or SetController.
    if (impl_->controller) copy->impl_->Install(impl_->controller, impl_->compiled);
    return copy;
}

}  // namespace Engine
