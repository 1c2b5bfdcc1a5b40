#pragma once
// A pool of copies of one template scene object: hand one out, typed by a component the
// template carries; give it back to have it hidden and parked for the next request.

#include <concepts>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Game::UI::Pool {

class IComponentPoolFactory {
  public:
    virtual ~IComponentPoolFactory() = default;

    // Parent of the handed-out instances.
    virtual Engine::Transform* Content() const = 0;
    // Instances handed out now.
    virtual int CountInstances() const = 0;

    // An instance placed after the ones handed out before it; null when the copy failed or
    // the template lacks a T, and the result must not be used then.
    template <std::derived_from<Engine::Component> T>
    T* Get() {
        return Get<T>(CountInstances());
    }
    template <std::derived_from<Engine::Component> T>
    T* Get(int sublingIndex) {
        return static_cast<T*>(GetInstance(&LookUp<T>, sublingIndex));
    }
    // Hides and parks the instance; one the pool did not hand out (or already took back)
    // is ignored.
    template <std::derived_from<Engine::Component> T>
    void Release(T* component) {
        if (component) ReleaseInstance(component->GetGameObject());
    }
    virtual void ReleaseAllInstances() = 0;
    // Takes everything back and destroys every instance.
    virtual void Dispose() = 0;

  protected:
    using ComponentLookup = Engine::Component* (*)(const Engine::GameObject&);
    virtual Engine::Component* GetInstance(ComponentLookup lookup, int sublingIndex) = 0;
    virtual void ReleaseInstance(Engine::GameObject& instance) = 0;

  private:
    template <class T>
    static Engine::Component* LookUp(const Engine::GameObject& instance) {
        return instance.GetComponent<T>();
    }
};

}  // namespace Game::UI::Pool
