#pragma once
// Animator controllers as data: parameters, layers, states and transitions. A controller
// is shared (std::shared_ptr) by every animator that plays it and is not changed by them.
//
// A behaviour graph is a controller whose states carry behaviour nodes (StateBehaviour
// subclasses) and whose transitions decide which state follows which.
//
// State behaviours in a controller are prototypes: every Animator runs clones of its own,
// made by StateBehaviour::Clone when the controller is set, so per-unit state kept in a
// node never leaks from one unit to another. Prototypes are never called.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Animator;
struct AnimatorStateInfo;

class StateBehaviour {
  public:
    virtual ~StateBehaviour() = default;
    // Called during the animator's update: when the state is entered, on every later update
    // while it stays current, and when it is left.
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    // Reaching this empty default tells the animator that the behaviour needs no updates,
    // so an override never calls it.
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state, int layer) {
        wantsUpdates_ = false;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layer) {}
    // A new instance of the same type carrying this one's authored settings, for one
    // animator. Write it as `return CloneBehaviour(*this);`. A clone of another dynamic
    // type is rejected when the controller is set, so a subclass cannot forget it silently.
    virtual std::shared_ptr<StateBehaviour> Clone() const = 0;

    // False once OnStateUpdate showed it is the empty default.
    bool WantsUpdates() const { return wantsUpdates_; }

  protected:
    StateBehaviour() = default;
    StateBehaviour(const StateBehaviour&) = default;
    StateBehaviour& operator=(const StateBehaviour&) = default;

  private:
    bool wantsUpdates_ = true;
};

template <class T>
std::shared_ptr<StateBehaviour> CloneBehaviour(const T& self) {
    return std::make_shared<T>(self);
}

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,       // bool or trigger is set
    IfNot,    // bool is not set
    Greater,  // float or int above threshold
    Less,     // float or int below threshold
    Equals,   // int equal to threshold (floats: exactly equal)
    NotEqual
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;  // a state of the same layer
    // With an exit time the transition waits until the source state's normalized time has
    // reached exitTime (1 = the end of its first play), and its conditions must hold too.
    bool hasExitTime = false;
    float exitTime = 1;
    std::vector<AnimatorCondition> conditions{};  // all must hold; triggers in them are consumed
    bool canTransitionToSelf = true;              // any-state transitions only
};

struct AnimatorState {
    std::string name;  // the state's hash is Animator::StringToHash(name)
    float speed = 1;
    float length = 1;  // seconds of one play; must be positive
    bool loop = false;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours{};  // prototypes
    std::vector<AnimatorTransition> transitions{};              // checked in order
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;  // the entry state; empty = the first state
    std::vector<AnimatorState> states;
    // Checked before the current state's own transitions, in order.
    std::vector<AnimatorTransition> anyStateTransitions;

    AnimatorState* FindState(std::string_view stateName);
    const AnimatorState* FindState(std::string_view stateName) const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // Throws std::invalid_argument naming the controller, the layer, the state and what was
    // expected, for: a layer without states, an unknown default or destination state, a
    // duplicate state or parameter name, an unknown parameter in a condition, a condition
    // that does not fit its parameter's type, a non-positive length or a negative exit time.
    // Animator::SetController runs the same checks.
    void Validate() const;
};

}  // namespace Engine
