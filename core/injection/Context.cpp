/*
 * Keeps a flat list of entries, at most one per exact run-time type, searched from the front.
 * Installs go through Put, while lookups by type go through Find. ApplyInstall then hands the
 * injectable entries to the installed Injector.
 */
#include "core/injection/Context.h"

#include <algorithm>

#include "core/injection/Injector.h"

namespace Injection {

// The address keeps nothing alive: the lock on a borrowed object ends before this returns.
void* Entry::Object() const {
    switch (hold) {
        case Hold::Shared:
            return shared.get();
        case Hold::Borrowed:
            return borrowed.lock().get();
        case Hold::Unowned:
            return unowned;
        case Hold::SceneObject: {
            Engine::Object* object = Engine::Object::Find(sceneObject);
            return object ? dynamic_cast<void*>(object) : nullptr;
        }
    }
    return nullptr;
}

Injectable* Entry::AsInjectable() const {
    if (hold == Hold::SceneObject)
        return dynamic_cast<Injectable*>(Engine::Object::Find(sceneObject));
    if (!injectableOffset) return nullptr;
    void* object = Object();
    // A void pointer cannot be cast dynamically, so the offset recorded at install time is added:
    // an object at 1000 with offset 16 gives 1016.
    return object ? reinterpret_cast<Injectable*>(static_cast<char*>(object) + *injectableOffset)
                  : nullptr;
}

Entry Entry::Borrow() const {
    // Unowned and scene entries hold no ownership, so they are copied as they are.
    if (hold != Hold::Shared) return *this;
    Entry copy(type, Hold::Borrowed);
    copy.borrowed = shared;
    copy.injectableOffset = injectableOffset;
    return copy;
}

Context::Context() {
    _objectsMap.reserve(kInitialCapacity);
    InstallUnowned(*this);
}

Context::Context(const Context& parent) {
    _objectsMap.reserve(std::max(kInitialCapacity, parent._objectsMap.size()));
    for (const Entry& entry : parent._objectsMap)
        _objectsMap.push_back(entry.Borrow());
    // Must follow the copying: Put replaces the parent's own Context entry, whereas the loop would
    // append a second one.
    InstallUnowned(*this);
}

void Context::InstallSceneObject(Engine::Object* sceneObject) {
    if (!sceneObject) throw std::invalid_argument("Context::Install: empty scene object");
    Entry entry(typeid(*sceneObject), Entry::Hold::SceneObject);
    entry.sceneObject = sceneObject->Id();
    Put(std::move(entry));
}

void Context::Put(Entry entry) {
    for (Entry& existing : _objectsMap) {
        if (existing.type == entry.type) {
            existing = std::move(entry);
            return;
        }
    }
    _objectsMap.push_back(std::move(entry));
}

void Context::UninstallType(std::type_index type) {
    auto found = std::find_if(_objectsMap.begin(), _objectsMap.end(),
                              [&](const Entry& e) { return e.type == type; });
    if (found != _objectsMap.end()) _objectsMap.erase(found);
}

// The pointer leads into the vector, so a later install or uninstall can invalidate it.
const Entry* Context::Find(std::type_index type) const {
    for (const Entry& entry : _objectsMap)
        if (entry.type == type) return &entry;
    return nullptr;
}

const Entry& Context::Require(std::type_index type) const {
    const Entry* entry = Find(type);
    if (!entry) throw NotFoundError(type);
    return *entry;
}

void Context::ApplyInstall() {
    // An injector fills from the context it was built with, so a child using its parent's injector
    // gets the parent's objects. The null check covers a borrowed injector that is gone.
    std::shared_ptr<Injector> injector = Get<Injector>();
    if (!injector) throw NotFoundError(typeid(Injector));
    // By index: injecting does not change the map, but stay safe if it does.
    for (size_t i = 0; i < _objectsMap.size(); ++i) {
        if (Injectable* target = _objectsMap[i].AsInjectable()) injector->Inject(*target);
    }
}

}  // namespace Injection
