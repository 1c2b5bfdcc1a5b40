/*
 * Raises an Action only when it holds a callback, since Invoke throws on an unset one. The plain
 * overloads, for none to four arguments, do just that test and call. The overloads with a handler
 * wrap the matching plain one in a lambda and pass it to Guarded, which turns an escaping error
 * into a call of the handler.
 */
#pragma once
// SafeInvoke: raise a callback field only if something is subscribed. The forms without an
// exception handler catch nothing, so an error inside a callback reaches the caller.

#include <exception>
#include <stdexcept>
#include <type_traits>

#include "core/Action.h"

namespace Game::Core {

class ActionExtentions {
  public:
    using ExceptionAction = Action<const std::exception&>;

    static void SafeInvoke(const Action<>& invocationTarget) {
        if (invocationTarget) invocationTarget.Invoke();
    }
    // The argument's type is kept out of template deduction, so T1 comes from the Action alone and
    // the argument converts to it: an int can be passed to an Action of float, where deducing from
    // both would be ambiguous.
    template <class T1>
    static void SafeInvoke(const Action<T1>& invocationTarget, std::type_identity_t<T1> arg) {
        if (invocationTarget) invocationTarget.Invoke(arg);
    }
    template <class T1, class T2>
    static void SafeInvoke(const Action<T1, T2>& invocationTarget, std::type_identity_t<T1> arg1,
                           std::type_identity_t<T2> arg2) {
        if (invocationTarget) invocationTarget.Invoke(arg1, arg2);
    }
    template <class T1, class T2, class T3>
    static void SafeInvoke(const Action<T1, T2, T3>& invocationTarget,
                           std::type_identity_t<T1> arg1, std::type_identity_t<T2> arg2,
                           std::type_identity_t<T3> arg3) {
        if (invocationTarget) invocationTarget.Invoke(arg1, arg2, arg3);
    }
    template <class T1, class T2, class T3, class T4>
    static void SafeInvoke(const Action<T1, T2, T3, T4>& invocationTarget,
                           std::type_identity_t<T1> arg1, std::type_identity_t<T2> arg2,
                           std::type_identity_t<T3> arg3, std::type_identity_t<T4> arg4) {
        if (invocationTarget) invocationTarget.Invoke(arg1, arg2, arg3, arg4);
    }

    // These hand any error of the call to exceptionAction instead of letting it escape. With
    // no handler subscribed the error escapes after all.
    static void SafeInvoke(const Action<>& invocationTarget,
                           const ExceptionAction& exceptionAction) {
        // The lambda runs before this call returns, so capturing by reference is enough.
        Guarded(exceptionAction, [&] { SafeInvoke(invocationTarget); });
    }
    template <class T1>
    static void SafeInvoke(const Action<T1>& invocationTarget, std::type_identity_t<T1> arg,
                           const ExceptionAction& exceptionAction) {
        Guarded(exceptionAction, [&] { SafeInvoke(invocationTarget, arg); });
    }
    template <class T1, class T2>
    static void SafeInvoke(const Action<T1, T2>& invocationTarget, std::type_identity_t<T1> arg1,
                           std::type_identity_t<T2> arg2, const ExceptionAction& exceptionAction) {
        Guarded(exceptionAction, [&] { SafeInvoke(invocationTarget, arg1, arg2); });
    }
    template <class T1, class T2, class T3>
    static void SafeInvoke(const Action<T1, T2, T3>& invocationTarget,
                           std::type_identity_t<T1> arg1, std::type_identity_t<T2> arg2,
                           std::type_identity_t<T3> arg3, const ExceptionAction& exceptionAction) {
        Guarded(exceptionAction, [&] { SafeInvoke(invocationTarget, arg1, arg2, arg3); });
    }

  private:
    // Runs the call at once. The first error ends it, so callbacks after the failing one are
    // skipped even though the handler runs. An error thrown by the handler itself is not caught
    // here and reaches the caller.
    template <class F>
    static void Guarded(const ExceptionAction& exceptionAction, F&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            // A bare throw passes on the same exception object, keeping its real type.
            if (!exceptionAction) throw;
            exceptionAction.Invoke(error);
        } catch (...) {
            if (!exceptionAction) throw;
            // Handlers take a std::exception, so any other thrown value is replaced by this one
            // and its content does not reach them. The object lives only until Invoke returns, so
            // a handler must not keep a reference to it.
            exceptionAction.Invoke(std::runtime_error("a callback threw a non-standard exception"));
        }
    }
};

}  // namespace Game::Core
