#pragma once
// Components and their lifecycle. Behaviours can be enabled and disabled; scripts get
// the per-frame callbacks. The engine calls these at the moments an engine calls them:
// Awake once when the object first becomes active, OnEnable/OnDisable on every change
// of "enabled and active in hierarchy", Start before the first Update, OnDestroy last.

#include <memory>
#include <string>

#include "engine/Object.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    GameObject& GetGameObject() const { return *gameObject_; }
    // Kept with the component: every frame's scripts ask for it.
    Transform& GetTransform() const { return *transform_; }
    const std::string& Name() const;

    template <class T>
    T* GetComponent() const;

    // A new component of the same type carrying this one's settings, for cloning an
    // object; null for components that are not cloned (the clone then lacks them).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnDestroy() {}

  private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, which it keeps for life
    bool awoken_ = false;
};

class Behaviour : public Component {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

  protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}

  private:
    friend class GameObject;
    friend class Runtime;
    bool enabled_ = true;
    bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
};

// Game logic attaches to objects through scripts. The frame passes call only the scripts
// that have a callback of their own: reaching one of these empty defaults takes the script
// out of that pass for good, so an override never calls them. A disabled or inactive script
// costs the passes nothing until it wakes.
class Script : public Behaviour {
  public:
    ~Script() override;

  protected:
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();

  private:
    friend class Runtime;
    friend class GameObject;
    friend struct ScriptPasses;
    friend void RegisterScript(Script&);
    friend void WakeScript(Script&);
    static constexpr unsigned char kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
    bool started_ = false;
    bool registered_ = false;
    unsigned char lacks_ = 0;
    unsigned char listed_ = 0;  // the pass lists holding the script, one bit each
    uint64_t order_ = 0;        // registration order: the order of every pass
};

}  // namespace Engine
