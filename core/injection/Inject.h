#pragma once
// The marker of an injected field: Inject<GameConfig> _config. A field refers, it never
// owns: scene objects through a weak Engine::Ref<T>, plain objects through a weak_ptr to
// the object its context keeps alive (so a state and the state machine that owns it can
// refer to each other without keeping each other alive). Once the object is gone the field
// reads as null.
//
// T may be incomplete where the field is declared; it must be complete where the field is
// used and where the class declares its fields to the injector.

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "core/injection/Entry.h"
#include "core/injection/Errors.h"
#include "engine/Object.h"

namespace Injection {

class FieldList;

template <class T>
class Inject {
  public:
    Inject() = default;

    // Null when empty or when its object is gone.
    T* Get() const {
        if constexpr (kIsSceneObject) {
            return ref_.Get();
        } else {
            return unowned_ ? unowned_ : weak_.lock().get();
        }
    }
    // Using an empty field throws EmptyFieldError: a missing reference is an error the frame
    // loop reports, not a crash.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The reference itself: Engine::Ref<T> for scene objects; for plain objects a shared_ptr
    // (owning, or non-owning for an object that owns its context, such as the context).
    auto Value() const {
        if constexpr (kIsSceneObject) {
            return ref_;
        } else {
            return unowned_ ? std::shared_ptr<T>(std::shared_ptr<void>(), unowned_) : weak_.lock();
        }
    }

    // Hand wiring and tests. The field does not take ownership.
    void Set(const std::shared_ptr<T>& value) {
        static_assert(!kIsSceneObject, "scene objects are held by Engine::Ref");
        weak_ = value;
        unowned_ = nullptr;
    }
    void Set(T* sceneObject) {
        static_assert(kIsSceneObject, "plain objects are set from a std::shared_ptr");
        ref_ = Engine::Ref<T>(sceneObject);
    }
    void Reset() {
        weak_.reset();
        unowned_ = nullptr;
        ref_.Reset();
    }

  private:
    friend class FieldList;
    static constexpr bool kIsSceneObject = std::is_base_of_v<Engine::Object, T>;

    T& Checked() const {
        T* value = Get();
        if (!value) throw EmptyFieldError(typeid(T));
        return *value;
    }
    static void AssignFrom(void* field, const Entry& entry) {
        auto& self = *static_cast<Inject*>(field);
        if constexpr (kIsSceneObject) {
            self.ref_ = Engine::Ref<T>(entry.Pointer<T>());
        } else if (entry.hold == Entry::Hold::Unowned) {
            self.weak_.reset();
            self.unowned_ = static_cast<T*>(entry.unowned);
        } else {
            self.weak_ = entry.Shared<T>();
            self.unowned_ = nullptr;
        }
    }

    // Only the members for T's kind are used; all are here so T may be incomplete.
    std::weak_ptr<T> weak_;
    T* unowned_ = nullptr;
    Engine::Ref<T> ref_;
};

}  // namespace Injection
