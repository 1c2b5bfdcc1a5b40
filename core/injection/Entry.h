#pragma once
// One installed object of a context, under its exact run-time type.
//
// Who keeps it alive: a context shares ownership of the plain objects installed into it;
// a child context only borrows what it copied from its parent (weakly, so a controller
// that owns a child context and is itself reachable from the parent forms no cycle); an
// object that owns the context is installed unowned (the context's own entry is one);
// scene components belong to their scene and are held by a weak Engine::Ref.

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>

#include "engine/Object.h"

namespace Injection {

class Injectable;

struct Entry {
    enum class Hold { Shared, Borrowed, Unowned, SceneObject };

    Entry(std::type_index type_, Hold hold_) : type(type_), hold(hold_) {}

    std::type_index type;
    Hold hold;
    std::shared_ptr<void> shared;  // Shared: the most-derived address, owned with others
    std::weak_ptr<void> borrowed;  // Borrowed: the same, not owned
    void* unowned = nullptr;       // Unowned: the most-derived address
    Engine::ObjectId sceneObject;  // SceneObject
    // Plain objects with marked fields: where the Injectable part sits in the object.
    std::optional<std::ptrdiff_t> injectableOffset;

    // The most-derived address; null once a borrowed or scene object is gone.
    void* Object() const;
    Injectable* AsInjectable() const;
    // What a child context keeps of this entry.
    Entry Borrow() const;

    // The object as a T (the entry holds exactly a T).
    template <class T>
    T* Pointer() const {
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            return dynamic_cast<T*>(Engine::Object::Find(sceneObject));
        } else {
            return static_cast<T*>(Object());
        }
    }
    // A plain object as a shared_ptr: owning for shared and borrowed objects (empty once a
    // borrowed one is gone), non-owning for unowned ones.
    template <class T>
    std::shared_ptr<T> Shared() const {
        static_assert(!std::is_base_of_v<Engine::Object, T>,
                      "scene objects are held by Engine::Ref");
        switch (hold) {
            case Hold::Shared:
                return std::shared_ptr<T>(shared, static_cast<T*>(shared.get()));
            case Hold::Borrowed: {
                std::shared_ptr<void> locked = borrowed.lock();
                return std::shared_ptr<T>(locked, static_cast<T*>(locked.get()));
            }
            case Hold::Unowned:
                return std::shared_ptr<T>(std::shared_ptr<void>(), static_cast<T*>(unowned));
            case Hold::SceneObject:
                break;
        }
        return {};
    }
};

}  // namespace Injection
