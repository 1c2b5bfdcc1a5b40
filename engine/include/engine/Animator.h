#pragma once
// The animator component: plays the states of a shared AnimatorController, layer by layer,
// and runs the state behaviours of the states it enters.
//
// - Enabled animators on active objects update in the frame's animation phase by
//   Time::deltaTime × speed; a disabled one does not advance and keeps its state. Update(dt)
//   may also be called directly (also on a disabled animator); Update(0) applies a Play or
//   the entry state at once, firing the state-entered callbacks during that call. An
//   Update of an animator from its own callbacks is ignored (the running one goes on).
// - Play, Rebind and a new controller take effect on the next update: the current state is
//   left (OnStateExit) and the new one entered (OnStateEnter) then. Play always (re)enters
//   the state, also the current one. Rebind calls no exit callbacks.
// - An update of a layer: apply a pending entry, advance the state's time by
//   dt × speed × state speed (read after the entry callbacks, so a behaviour that sets the
//   speed to 0 in OnStateEnter holds the state), then take at most one transition: the
//   first whose exit time is reached and whose conditions hold, any-state transitions
//   first. The new state starts at normalized time 0; left-over time is dropped. A
//   behaviour sees OnStateUpdate on every update after the one that entered its state.
// - Callbacks that throw are logged and the update goes on.
// - An animator whose layers have nothing to do but let time pass (no transition waits on
//   their time, no behaviour of their states has an OnStateUpdate of its own) is not
//   updated frame by frame; its time is worked out when read. Any change (Play, a
//   parameter, the speed, Rebind, a controller, Update) and any enable brings it back.
// - Unknown states and parameters are reported as log warnings and change nothing.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace Engine {

struct AnimatorController;
class StateBehaviour;
enum class AnimatorParameterType;

struct AnimatorStateInfo {
    int nameHash = 0;
    // Time in the state divided by its length; it goes on past 1 (the integer part counts
    // completed plays), also for states that do not loop.
    float normalizedTime = 0;
    float length = 0;  // seconds
    float speed = 1;   // the state's own speed
    bool loop = false;
    bool IsName(std::string_view name) const;
};

// What the renderer draws: the current state of layer 0 and where in it the pose is
// (0..1; looping states wrap, others stop at 1). A hash of 0 means no state.
struct AnimatorPose {
    int stateHash = 0;
    float normalizedTime = 0;
};

class Animator final : public Behaviour {
  public:
    // Stable 32-bit hash (FNV-1a) of a state or parameter name.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    Animator();
    ~Animator() override;

    // Validates the controller (see AnimatorController::Validate; throws, keeping the old
    // one) and clones its behaviours for this animator. Parameters start at their defaults
    // and every layer enters its default state on the next update. Null clears it. Must not
    // be called from this animator's own callbacks.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const;

    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none

    // layer -1: the first layer that has the state.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    bool HasState(int layer, int stateHash) const;
    // Throws std::out_of_range for a layer that does not exist.
    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    AnimatorPose Pose() const;

    void Update(float deltaTime);
    // Back to each layer's default state (entered on the next update) with every
    // parameter at its default. The speed and the behaviours' own fields are kept.
    void Rebind();

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    // Left out of the frame's animation pass until something changes (see above).
    bool Resting() const;

    void SetBool(std::string_view name, bool value);
    void SetBool(int nameHash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int nameHash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int nameHash);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int nameHash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int nameHash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int nameHash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int nameHash) const;

    // This animator's own behaviour instances of a state (empty when there is none).
    const std::vector<std::shared_ptr<StateBehaviour>>& GetBehaviours(int layer,
                                                                      int stateHash) const;
    // The first instance of T in any state of any layer, or null.
    template <class T>
    std::shared_ptr<T> GetBehaviour() const {
        for (const auto& b : AllBehaviours())
            if (auto t = std::dynamic_pointer_cast<T>(b)) return t;
        return nullptr;
    }

    // Same controller and speed; fresh behaviour instances, at the entry states.
    std::unique_ptr<Component> Clone() const override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimationSystem;
    struct Impl;
    // Back into the animation pass, its resting time counted into the layers.
    void WakeUp();
    // Out of the pass while disabled: enabling brings it back.
    void RestDisabled();
    std::vector<std::shared_ptr<StateBehaviour>> AllBehaviours() const;
    int ParameterIndex(int hash, AnimatorParameterType type, std::string_view name) const;
    void SetParameter(int hash, AnimatorParameterType type, std::string_view name, float f, int n,
                      bool b);
    std::unique_ptr<Impl> impl_;
    float speed_ = 1;
};

}  // namespace Engine
