#pragma once
// The injection context: one object per exact run-time type. A base class or an interface
// is never a key, so installing a subclass does not replace its base's entry.

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/injection/Entry.h"
#include "core/injection/Errors.h"
#include "core/injection/Injectable.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Injection {

class Context final {
  public:
    // A root context, holding only itself.
    Context();
    // A child context: a snapshot of `parent`'s map (later installs into either are not seen
    // by the other), then holding the child itself under Context. The child borrows the
    // parent's objects without owning them: the parent is expected to outlive it.
    explicit Context(const Context& parent);
    Context(Context&&) = delete;
    Context& operator=(const Context&) = delete;
    Context& operator=(Context&&) = delete;

    // Stores each object under its exact run-time type, in order, replacing what that type
    // held. Plain objects come as std::shared_ptr and the context shares their ownership;
    // scene objects come as pointers or Engine::Ref and are held weakly. An empty object
    // throws std::invalid_argument.
    template <class... Objects>
    void Install(const Objects&... objects) {
        (InstallOne(objects), ...);
    }
    // Start-up installs every component of its object this way.
    void InstallComponent(Engine::Component* component) { InstallSceneObject(component); }
    // For an object that owns this context (a controller installing itself into its own
    // context): held without ownership, so it must outlive the context.
    template <class T>
    void InstallUnowned(T& object) {
        static_assert(!std::is_base_of_v<Engine::Object, T>,
                      "scene objects are held by Engine::Ref");
        Entry entry(TypeOf(object), Entry::Hold::Unowned);
        entry.unowned = MostDerived(&object);
        entry.injectableOffset = InjectableOffset(&object);
        Put(std::move(entry));
    }

    // For an object that owns this context while a shared_ptr elsewhere owns it: held
    // weakly, so what is filled from it reads as empty once the object is gone (the
    // injected may outlive it). An expired object throws std::invalid_argument.
    template <class T>
    void InstallWeak(const std::weak_ptr<T>& object) {
        static_assert(!std::is_base_of_v<Engine::Object, T>,
                      "scene objects are held by Engine::Ref");
        std::shared_ptr<T> locked = object.lock();
        if (!locked) throw std::invalid_argument("Context::InstallWeak: expired object");
        Entry entry(TypeOf(*locked), Entry::Hold::Borrowed);
        entry.borrowed = std::shared_ptr<void>(locked, MostDerived(locked.get()));
        entry.injectableOffset = InjectableOffset(locked.get());
        Put(std::move(entry));
    }

    // Removes the entries under the objects' exact run-time types, whatever they hold.
    template <class... Objects>
    void Uninstall(const Objects&... objects) {
        (UninstallOne(objects), ...);
    }
    void UninstallType(std::type_index type);

    // Injects every installed object, in the map's order, with the Injector installed here.
    void ApplyInstall();

    // Throws NotFoundError when nothing is installed under exactly T. Scene objects come as
    // Engine::Ref<T>, plain objects as std::shared_ptr<T> (see Entry::Shared).
    template <class T>
    auto Get() const {
        const Entry& entry = Require(typeid(T));
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            return Engine::Ref<T>(entry.Pointer<T>());
        } else {
            return entry.Shared<T>();
        }
    }
    // The object's most-derived address (null once a borrowed or scene object is gone);
    // throws NotFoundError when nothing is installed under exactly `type`.
    void* Get(std::type_index type) const { return Require(type).Object(); }

    const Entry* Find(std::type_index type) const;
    bool Contains(std::type_index type) const { return Find(type) != nullptr; }
    // The entries in the map's order (insertion order; a replacement keeps its place).
    const std::vector<Entry>& Entries() const { return _objectsMap; }

  private:
    template <class T>
    static std::type_index TypeOf(const T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return typeid(object);
        } else {
            return typeid(T);
        }
    }
    template <class T>
    static void* MostDerived(T* object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<void*>(object);
        } else {
            return static_cast<void*>(object);
        }
    }
    // Fixed for the object's run-time class, which is the entry's key.
    template <class T>
    static std::optional<std::ptrdiff_t> InjectableOffset(T* object) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (Injectable* injectable = dynamic_cast<Injectable*>(object))
                return reinterpret_cast<char*>(injectable) -
                       static_cast<char*>(MostDerived(object));
        }
        return std::nullopt;
    }

    template <class T>
    void InstallOne(const std::shared_ptr<T>& object) {
        static_assert(!std::is_base_of_v<Engine::Object, T>,
                      "scene objects are installed by pointer or Engine::Ref, not shared_ptr");
        if (!object) throw std::invalid_argument("Context::Install: empty object");
        Entry entry(TypeOf(*object), Entry::Hold::Shared);
        entry.shared = std::shared_ptr<void>(object, MostDerived(object.get()));
        entry.injectableOffset = InjectableOffset(object.get());
        Put(std::move(entry));
    }
    template <class T>
    void InstallOne(T* sceneObject) {
        static_assert(std::is_base_of_v<Engine::Object, T>,
                      "plain objects are installed as std::shared_ptr");
        InstallSceneObject(sceneObject);
    }
    template <class T>
    void InstallOne(const Engine::Ref<T>& sceneObject) {
        InstallSceneObject(sceneObject.Get());
    }
    void InstallSceneObject(Engine::Object* sceneObject);

    template <class T>
    void UninstallOne(const std::shared_ptr<T>& object) {
        if (object) UninstallType(TypeOf(*object));
    }
    template <class T>
    void UninstallOne(T* sceneObject) {
        static_assert(std::is_base_of_v<Engine::Object, T>,
                      "plain objects are uninstalled as std::shared_ptr");
        if (sceneObject) UninstallType(typeid(*sceneObject));
    }

    const Entry& Require(std::type_index type) const;
    void Put(Entry entry);

    static constexpr size_t kInitialCapacity = 100;
    std::vector<Entry> _objectsMap;
};

}  // namespace Injection
