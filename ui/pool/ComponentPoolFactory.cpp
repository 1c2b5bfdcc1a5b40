/*
 * Recycles copies of a template object. Parked instances wait in a ring buffer, oldest first, and
 * those in use are listed in _instances. GetInstance takes the oldest parked one or makes a copy;
 * the release methods deactivate instances and park them again. To refill a list without switching
 * everything off, PutInstancesToPool returns all instances still active, new requests reuse them,
 * and HideUnusedInstances then turns off the rest.
 */
#include "ui/pool/ComponentPoolFactory.h"

#include <algorithm>

#include "engine/Transform.h"

namespace Game::UI::Pool {

// An empty ring also counts as full, so the first push allocates before the modulo below could
// divide by zero.
void ComponentPoolFactory::FreeQueue::Push(Engine::Ref<Engine::GameObject> instance) {
    if (_count == _ring.size()) {
        // Grow by unrolling the ring into a larger buffer, oldest first.
        std::vector<Engine::Ref<Engine::GameObject>> grown;
        // Capacity goes from 0 to 8, then 16, 32 and so on.
        grown.reserve(std::max<size_t>(8, _ring.size() * 2));
        for (size_t i = 0; i < _count; ++i)
            grown.push_back(At(i));
        // The ring's size is its modulus, so the spare capacity must become real, empty slots.
        grown.resize(grown.capacity());
        _ring = std::move(grown);
        _head = 0;
    }
    // With the head at 6, 4 entries and 8 slots, the new entry wraps round to slot 2.
    _ring[(_head + _count) % _ring.size()] = instance;
    ++_count;
}

// The queue must not be empty: the count would wrap below zero, and a ring without slots has
// nothing to read.
Engine::Ref<Engine::GameObject> ComponentPoolFactory::FreeQueue::Pop() {
    Engine::Ref<Engine::GameObject> oldest = _ring[_head];
    _ring[_head].Reset();
    _head = (_head + 1) % _ring.size();
    --_count;
    return oldest;
}

const Engine::Ref<Engine::GameObject>& ComponentPoolFactory::FreeQueue::At(size_t i) const {
    return _ring[(_head + i) % _ring.size()];
}

// The buffer is kept for later pushes.
void ComponentPoolFactory::FreeQueue::Clear() {
    for (auto& slot : _ring)
        slot.Reset();
    _head = 0;
    _count = 0;
}

void ComponentPoolFactory::Configure(Engine::GameObject* templateObject, int count,
                                     Engine::Transform* content, Engine::Transform* poolStorage) {
    _template = templateObject;
    _count = count;
    _content = content;
    _poolStorage = poolStorage;
}

// Fills the pool in advance. All copies are taken before any is released; releasing each at once
// would hand out the same one again. Nothing happens if instances are already in use.
void ComponentPoolFactory::Awake() {
    if (!_instances.empty()) return;
    for (int i = 0; i < _count; ++i)
        Get<Engine::Transform>();
    ReleaseAllInstances();
}

bool ComponentPoolFactory::IsHandedOut(const Engine::GameObject& instance) const {
    const Engine::ObjectId id = instance.Id();
    return std::any_of(_instances.begin(), _instances.end(),
                       [id](const auto& held) { return held.Id() == id; });
}

void ComponentPoolFactory::MoveUnder(Engine::GameObject& instance, Engine::Transform& parent,
                                     bool keepWorld) const {
    if (instance.GetTransform().Parent() != &parent)
        instance.GetTransform().SetParent(&parent, keepWorld);
}

// Returns null when there is no template to copy or the lookup finds no component. Destroyed
// instances are dropped only when they reach the front of the queue.
Engine::Component* ComponentPoolFactory::GetInstance(ComponentLookup lookup, int sublingIndex) {
    // A parked instance destroyed since (it stayed under a parent that went) is dropped.
    while (!_pool.Empty() && !_pool.At(0))
        _pool.Pop();
    bool made = false;
    if (_pool.Empty()) {
        if (!_template) return nullptr;
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*_template);
        if (!copy) return nullptr;
        _pool.Push(copy);
        made = true;
    }
    Engine::GameObject& instance = *_pool.Pop();
    Engine::Component* component = lookup(instance);
    if (!component) return nullptr;

    Engine::Transform* content = _content.Get();
    // A new copy is placed under the content with the template's local pose; a reused one is moved
    // only if a separate storage had taken it away.
    if (made && content) {
        const Engine::Transform& from = _template->GetTransform();
        Engine::Transform& t = instance.GetTransform();
        t.SetParent(content, false);
        t.SetLocalPosition(from.LocalPosition());
        t.SetLocalRotation(from.LocalRotation());
        t.SetLocalScale(from.LocalScale());
    } else if (content && _poolStorage && _poolStorage.Get() != content) {
        MoveUnder(instance, *content, false);
    }
    _instances.emplace_back(&instance);
    if (!instance.ActiveSelf()) instance.SetActive(true);
    // Comes after the parenting, since the index counts among the siblings under the current
    // parent.
    if (instance.GetTransform().GetSiblingIndex() != sublingIndex)
        instance.GetTransform().SetSiblingIndex(sublingIndex);
    return component;
}

void ComponentPoolFactory::Park(Engine::GameObject& instance) {
    instance.SetActive(false);
    if (Engine::Transform* storage = _poolStorage.Get()) MoveUnder(instance, *storage, false);
    _pool.Push(&instance);
}

void ComponentPoolFactory::ReleaseInstance(Engine::GameObject& instance) {
    const Engine::ObjectId id = instance.Id();
    auto held = std::find_if(_instances.begin(), _instances.end(),
                             [id](const auto& ref) { return ref.Id() == id; });
    // An instance not in use is ignored, so releasing twice doesn't park it twice.
    if (held == _instances.end()) return;
    Park(instance);
    *held = _instances.back();
    // The last entry has filled the gap, which avoids shifting the list but doesn't keep its
    // order.
    _instances.pop_back();
}

void ComponentPoolFactory::ReleaseAllInstances() {
    for (const auto& held : _instances)
        if (Engine::GameObject* instance = held.Get()) Park(*instance);
    _instances.clear();
}

// Instances in use go to the front, in their order, so the next requests get the same ones back.
// With A and B in use and C parked the queue becomes A, B, C; after one request,
// HideUnusedInstances turns off B and C.
void ComponentPoolFactory::PutInstancesToPool() {
    FreeQueue free = std::move(_pool);
    _pool = FreeQueue();
    for (const auto& held : _instances)
        if (held) _pool.Push(held);
    for (size_t i = 0; i < free.size(); ++i) {
        const auto& parked = free.At(i);
        if (parked && !IsHandedOut(*parked)) _pool.Push(parked);
    }
    // Cleared last, because IsHandedOut searches this list in the loop above.
    _instances.clear();
}

void ComponentPoolFactory::HideUnusedInstances() {
    for (size_t i = 0; i < _pool.size(); ++i)
        if (Engine::GameObject* instance = _pool.At(i).Get()) instance->SetActive(false);
}

void ComponentPoolFactory::Dispose() {
    // Moves the instances in use into the pool first, so the loop below destroys them too.
    ReleaseAllInstances();
    for (size_t i = 0; i < _pool.size(); ++i)
        if (Engine::GameObject* instance = _pool.At(i).Get()) Engine::GameObject::Destroy(instance);
    _pool.Clear();
}

}  // namespace Game::UI::Pool
