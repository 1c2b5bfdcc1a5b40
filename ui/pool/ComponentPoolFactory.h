#pragma once
// The pool as a component of its own scene object. It owns its instances: copies of the
// template made in advance when the pool wakes and on demand later, hidden and parked when
// given back, reused oldest-given-back first, destroyed only by Dispose. Users may
// reparent an instance while they hold it; one destroyed meanwhile (with its new parent)
// is dropped from the pool, never handed out again.
//
// Neither handing out a parked instance nor taking one back allocates once the pool has
// held that many instances.

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "ui/pool/IComponentPoolFactory.h"

namespace Game::UI::Pool {

class ComponentPoolFactory : public Engine::Script, public IComponentPoolFactory {
  public:
    // Scene wiring, before the pool's object wakes: the template (kept inactive, so that it
    // is not drawn), how many copies to make in advance, the parent of handed-out instances
    // and, optionally, where free ones are parked (none: they stay where they were).
    void Configure(Engine::GameObject* templateObject, int count, Engine::Transform* content,
                   Engine::Transform* poolStorage = nullptr);

    Engine::Transform* Content() const override { return _content.Get(); }
    int CountInstances() const override { return int(_instances.size()); }
    void ReleaseAllInstances() override;
    void Dispose() override;
    // Every instance becomes free, handed-out ones first, without being hidden or moved.
    void PutInstancesToPool();
    void HideUnusedInstances();

    // Free instances, oldest given back first.
    int CountFree() const { return int(_pool.size()); }
    bool IsHandedOut(const Engine::GameObject& instance) const;

  protected:
    void Awake() override;
    Engine::Component* GetInstance(ComponentLookup lookup, int sublingIndex) override;
    void ReleaseInstance(Engine::GameObject& instance) override;

  private:
    // First-in first-out over a reused buffer.
    class FreeQueue {
      public:
        void Push(Engine::Ref<Engine::GameObject> instance);
        Engine::Ref<Engine::GameObject> Pop();
        bool Empty() const { return _count == 0; }
        size_t size() const { return _count; }
        const Engine::Ref<Engine::GameObject>& At(size_t i) const;
        void Clear();

      private:
        std::vector<Engine::Ref<Engine::GameObject>> _ring;
        size_t _head = 0;
        size_t _count = 0;
    };

    void Park(Engine::GameObject& instance);
    void MoveUnder(Engine::GameObject& instance, Engine::Transform& parent, bool keepWorld) const;

    Engine::Ref<Engine::GameObject> _template;
    int _count = 0;
    Engine::Ref<Engine::Transform> _content;
    Engine::Ref<Engine::Transform> _poolStorage;
    // Membership only; order is not kept.
    std::vector<Engine::Ref<Engine::GameObject>> _instances;
    FreeQueue _pool;
};

}  // namespace Game::UI::Pool
