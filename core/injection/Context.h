#pragma once
// The injection context: one object per exact run-time type. A base class or an interface
// is never a key, so installing a subclass does not replace its base's entry.

#include <memory>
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
    // by the other), then holding the child itself under Context.
    explicit Context(const Context& parent);
    Context(Context&&) = delete;
    Context& operator=(const Context&) = delete;
    Context& operator=(Context&&) = delete;

    // Stores each object under its exact run-time type, in order, replacing what that type
    // held. Plain objects come as std::shared_ptr (shared with the context); scene objects as
    // pointers or Engine::Ref (held weakly). An empty object throws std::invalid_argument.
    template <class... Objects>
    void Install(const Objects&... objects) {
        (InstallOne(objects), ...);
    }
    // Start-up installs every component of its object this way.
    void InstallComponent(Engine::Component* component) { InstallSceneObject(component); }

    // Removes the entries under the objects' exact run-time types, whatever they hold.
    template <class... Objects>
    void Uninstall(const Objects&... objects) {
        (UninstallOne(objects), ...);
    }
    void UninstallType(std::type_index type);

    // Injects every installed object, in the map's order, with the Injector installed here.
    void ApplyInstall();

    // What an Inject<T> field would get: Engine::Ref<T> or std::shared_ptr<T>. Throws
    // NotFoundError when nothing is installed under exactly T.
    template <class T>
    auto Get() const {
        const Entry* entry = Find(typeid(T));
        if (!entry) throw NotFoundError(typeid(T));
        return entry->As<T>();
    }
    // The object's most-derived address (null for a destroyed component); throws
    // NotFoundError when nothing is installed under exactly `type`.
    void* Get(std::type_index type) const;

    const Entry* Find(std::type_index type) const;
    bool Contains(std::type_index type) const { return Find(type) != nullptr; }
    // The entries in the map's order (insertion order; a replacement keeps its place).
    const std::vector<Entry>& Entries() const { return _objectsMap; }

  private:
    template <class T>
    void InstallOne(const std::shared_ptr<T>& object) {
        static_assert(!std::is_base_of_v<Engine::Object, T>,
                      "scene objects are installed by pointer or Engine::Ref, not shared_ptr");
        if (!object) throw std::invalid_argument("Context::Install: empty object");
        if constexpr (std::is_polymorphic_v<T>) {
            void* complete = dynamic_cast<void*>(object.get());
            Put(Entry{typeid(*object),
                      std::shared_ptr<void>(object, complete),
                      {},
                      dynamic_cast<Injectable*>(object.get())});
        } else {
            Put(Entry{typeid(T), std::shared_ptr<void>(object, object.get()), {}, nullptr});
        }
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
        if (!object) return;
        if constexpr (std::is_polymorphic_v<T>) {
            UninstallType(typeid(*object));
        } else {
            UninstallType(typeid(T));
        }
    }
    template <class T>
    void UninstallOne(T* sceneObject) {
        static_assert(std::is_base_of_v<Engine::Object, T>,
                      "plain objects are uninstalled as std::shared_ptr");
        if (sceneObject) UninstallType(typeid(*sceneObject));
    }

    void Put(Entry entry);

    static constexpr size_t kInitialCapacity = 100;
    std::vector<Entry> _objectsMap;
};

}  // namespace Injection
