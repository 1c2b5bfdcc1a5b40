#pragma once
// A callback that can be compared: listeners unsubscribe by handing in a delegate built
// anew for the same function and object, so equality must not depend on where a callback
// object lives. Two pointers, no allocation.

#include <functional>
#include <type_traits>
#include <utility>

namespace Game::Core {

namespace detail {
template <class M>
struct MemberOf;
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
    using Signature = R(A...);
};
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) const> {
    using Class = const C;
    using Signature = R(A...);
};
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) noexcept> : MemberOf<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) const noexcept> : MemberOf<R (C::*)(A...) const> {};

template <class F>
struct FunctionOf;
template <class R, class... A>
struct FunctionOf<R (*)(A...)> {
    using Signature = R(A...);
};
template <class R, class... A>
struct FunctionOf<R (*)(A...) noexcept> : FunctionOf<R (*)(A...)> {};
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
  public:
    constexpr Delegate() = default;

    // A member function on an object; the object must outlive the subscription.
    template <auto Method>
    requires std::is_member_function_pointer_v<decltype(Method)>
    static Delegate From(typename detail::MemberOf<decltype(Method)>::Class* object) {
        using C = typename detail::MemberOf<decltype(Method)>::Class;
        return Delegate(const_cast<void*>(static_cast<const void*>(object)),
                        &MethodThunk<C, Method>);
    }

    // A free (or static member) function.
    template <auto Function>
    requires(!std::is_member_function_pointer_v<decltype(Function)>) static Delegate From() {
        return Delegate(nullptr, &FunctionThunk<Function>);
    }

    // A callable object kept elsewhere (a lambda in a test); keyed by its address, whether
    // it is passed as const or not.
    template <class F>
    static Delegate FromCallable(F* callable) {
        using G = std::remove_const_t<F>;
        static_assert(!std::is_const_v<F> || std::is_invocable_v<const G&, Args...>,
                      "a const callable needs a const call operator");
        return Delegate(const_cast<void*>(static_cast<const void*>(callable)), &CallableThunk<G>);
    }

    // Throws std::bad_function_call when empty.
    R operator()(Args... args) const {
        if (!thunk_) throw std::bad_function_call();
        return thunk_(object_, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    // Same function on the same object.
    bool operator==(const Delegate&) const = default;

  private:
    using Thunk = R (*)(void*, Args...);
    Delegate(void* object, Thunk thunk) : object_(object), thunk_(thunk) {}

    template <class C, auto Method>
    static R MethodThunk(void* object, Args... args) {
        return (static_cast<C*>(object)->*Method)(std::forward<Args>(args)...);
    }
    template <auto Function>
    static R FunctionThunk(void*, Args... args) {
        return Function(std::forward<Args>(args)...);
    }
    template <class G>
    static R CallableThunk(void* object, Args... args) {
        if constexpr (std::is_invocable_v<const G&, Args...>) {
            return (*static_cast<const G*>(object))(std::forward<Args>(args)...);
        } else {
            return (*static_cast<G*>(object))(std::forward<Args>(args)...);
        }
    }

    void* object_ = nullptr;
    Thunk thunk_ = nullptr;
};

// Delegate whose signature is that of the method: Bind<&Hud::OnTick>(this).
template <auto Method>
requires std::is_member_function_pointer_v<decltype(Method)>
auto Bind(typename detail::MemberOf<decltype(Method)>::Class* object) {
    return Delegate<typename detail::MemberOf<decltype(Method)>::Signature>::template From<Method>(
        object);
}
template <auto Function>
requires(!std::is_member_function_pointer_v<decltype(Function)>) auto Bind() {
    return Delegate<typename detail::FunctionOf<decltype(Function)>::Signature>::template From<
        Function>();
}

}  // namespace Game::Core
