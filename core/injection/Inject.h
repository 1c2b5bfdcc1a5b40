#pragma once
// The marker of an injected field: Inject<GameConfig> _config. The field holds a weak
// Engine::Ref<T> when T is a scene object and a shared_ptr<T> otherwise. T may be
// incomplete where the field is declared; it must be complete where the field is used and
// where the class declares its fields to the injector.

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

    // Null when empty or when its scene object was destroyed.
    T* Get() const {
        if constexpr (kIsSceneObject) {
            return ref_.Get();
        } else {
            return shared_.get();
        }
    }
    // Using an empty field throws EmptyFieldError (a missing reference is an error the frame
    // loop reports, not a crash).
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    // The held reference itself: Engine::Ref<T> or std::shared_ptr<T>.
    auto Value() const {
        if constexpr (kIsSceneObject) {
            return ref_;
        } else {
            return shared_;
        }
    }

    // Tests and hand wiring set a field directly.
    void Set(std::shared_ptr<T> value) {
        static_assert(!kIsSceneObject, "scene objects are held by Engine::Ref");
        shared_ = std::move(value);
    }
    void Set(T* sceneObject) {
        static_assert(kIsSceneObject, "plain objects are held by std::shared_ptr");
        ref_ = Engine::Ref<T>(sceneObject);
    }
    void Reset() {
        shared_.reset();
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
            self.ref_ = entry.As<T>();
        } else {
            self.shared_ = entry.As<T>();
        }
    }

    // Only one of the two is used; both are here so T may be incomplete at the declaration.
    std::shared_ptr<T> shared_;
    Engine::Ref<T> ref_;
};

}  // namespace Injection
