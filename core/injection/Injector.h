#pragma once
// Fills the marked fields of an object from a context, by exact type. Each run-time class
// declares its fields once; the list is cached for the injector's life, in storage the
// injector takes when it is made (room for a hundred classes), so meeting a new class later
// (a node type entered for the first time) allocates nothing.

#include <memory>
#include <span>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "core/injection/Injectable.h"
#include "engine/Object.h"

namespace Injection {

class Context;

class Injector final {
  public:
    // The context must outlive the injector.
    explicit Injector(Context& context);

    // Fills every marked field from the context, refreshing earlier values. A field whose type
    // is not installed throws NotFoundError and leaves the fields after it as they were.
    void Inject(Injectable& value);
    // An empty value, or one without marked fields, is ignored.
    template <class T>
    void Inject(T* value) {
        if constexpr (std::is_base_of_v<Injectable, T>) {
            if (value) Inject(static_cast<Injectable&>(*value));
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* injectable = dynamic_cast<Injectable*>(value)) Inject(*injectable);
        }
    }
    template <class T>
    void Inject(const std::shared_ptr<T>& value) {
        Inject(value.get());
    }
    template <class T>
    void Inject(const Engine::Ref<T>& value) {
        Inject(value.Get());
    }

    Context& GetContext() const { return *_context; }

  private:
    std::span<const detail::FieldInfo> FieldsOf(Injectable& value, const void* complete);

    static constexpr size_t kInitialCapacity = 100;
    // Per class met, where its fields lie in _fields.
    struct Declared {
        std::type_index type;
        size_t first;
        size_t count;
    };
    std::vector<Declared> _fieldsMap;
    std::vector<detail::FieldInfo> _fields;
    Context* _context;
};

}  // namespace Injection
