#pragma once
// One installed object of a context, under its exact run-time type. Plain objects are
// shared (the context keeps them alive); scene components are weak and read as absent
// once destroyed, as the scene owns them.

#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/Object.h"

namespace Injection {

class Injectable;

struct Entry {
    std::type_index type;
    // Plain object: the most-derived address, with shared ownership (none for the
    // context's own entry).
    std::shared_ptr<void> shared;
    // Scene component (set only for those).
    Engine::ObjectId component;
    // Plain object that has marked fields, else null. Components are resolved at use.
    Injectable* injectable = nullptr;

    bool IsComponent() const { return bool(component); }
    // The most-derived address; null for a destroyed component.
    void* Object() const;
    Injectable* AsInjectable() const;

    // What a field marked Inject<T> holds: Engine::Ref<T> for scene objects, shared_ptr<T>
    // otherwise. The entry is known to hold exactly a T.
    template <class T>
    auto As() const {
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            return Engine::Ref<T>(dynamic_cast<T*>(Engine::Object::Find(component)));
        } else {
            return std::shared_ptr<T>(shared, static_cast<T*>(shared.get()));
        }
    }
};

}  // namespace Injection
