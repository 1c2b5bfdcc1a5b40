#include "core/injection/Context.h"

#include <algorithm>

#include "core/injection/Injector.h"

namespace Injection {

void* Entry::Object() const {
    if (!IsComponent()) return shared.get();
    Engine::Object* object = Engine::Object::Find(component);
    return object ? dynamic_cast<void*>(object) : nullptr;
}

Injectable* Entry::AsInjectable() const {
    if (!IsComponent()) return injectable;
    return dynamic_cast<Injectable*>(Engine::Object::Find(component));
}

namespace {
// The context's own entry: it does not own itself.
Entry SelfEntry(Context* self) {
    return Entry{
        typeid(Context), std::shared_ptr<void>(std::shared_ptr<void>(), self), {}, nullptr};
}
}  // namespace

Context::Context() {
    _objectsMap.reserve(kInitialCapacity);
    Put(SelfEntry(this));
}

Context::Context(const Context& parent) {
    _objectsMap.reserve(std::max(kInitialCapacity, parent._objectsMap.size()));
    _objectsMap = parent._objectsMap;
    Put(SelfEntry(this));
}

void Context::InstallSceneObject(Engine::Object* sceneObject) {
    if (!sceneObject) throw std::invalid_argument("Context::Install: empty scene object");
    Put(Entry{typeid(*sceneObject), {}, sceneObject->Id(), nullptr});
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

const Entry* Context::Find(std::type_index type) const {
    for (const Entry& entry : _objectsMap)
        if (entry.type == type) return &entry;
    return nullptr;
}

void* Context::Get(std::type_index type) const {
    const Entry* entry = Find(type);
    if (!entry) throw NotFoundError(type);
    return entry->Object();
}

void Context::ApplyInstall() {
    std::shared_ptr<Injector> injector = Get<Injector>();
    // By index: the map may not change while injecting, but stay safe if it does.
    for (size_t i = 0; i < _objectsMap.size(); ++i) {
        if (Injectable* target = _objectsMap[i].AsInjectable()) injector->Inject(*target);
    }
}

}  // namespace Injection
