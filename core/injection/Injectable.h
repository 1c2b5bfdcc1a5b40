#pragma once
// A class with injected fields derives from Injectable and lists its own marked fields:
//
//     void DeclareInjections(Injection::FieldList& f) override {
//         BaseGamePlayState::DeclareInjections(f);  // the base's protected fields first
//         f(_config, _context, _gameStateManager);
//     }
//
// Declare only your own fields and call the base first. A base class meant for derivation
// marks protected fields only: the derived class's injection reaches inherited protected
// fields, never private ones.

#include <cstddef>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/injection/Inject.h"

namespace Injection {

class Injector;

namespace detail {
// A marked field as the injector caches it: where it sits in the complete object, the
// type it asks for, and how to fill it.
struct FieldInfo {
    std::ptrdiff_t offset;
    std::type_index type;
    void (*assign)(void* field, const Entry& entry);
};
}  // namespace detail

class FieldList {
  public:
    template <class... Ts>
    void operator()(Inject<Ts>&... fields) {
        (Record(fields), ...);
    }

  private:
    friend class Injector;
    FieldList(const void* completeObject, std::vector<detail::FieldInfo>& out)
        : base_(static_cast<const char*>(completeObject)), out_(out) {}

    template <class T>
    void Record(Inject<T>& field) {
        const char* at = reinterpret_cast<const char*>(&field);
        out_.push_back({at - base_, std::type_index(typeid(T)), &Inject<T>::AssignFrom});
    }

    const char* base_;
    std::vector<detail::FieldInfo>& out_;
};

class Injectable {
  public:
    virtual ~Injectable() = default;

  protected:
    friend class Injector;
    // Called once per run-time class and injector; the result is cached.
    virtual void DeclareInjections(FieldList& fields) {}
};

}  // namespace Injection
