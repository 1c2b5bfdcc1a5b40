#pragma once
// Delayed calls of a component's method, keyed by the method's name.
//
// - Calls run in the frame's delayed-calls phase (after Update), once game time
//   (Time::time, scaled) has reached the time of the request plus the delay; a delay of 0
//   asked for during Update runs in the same frame.
// - Calls due in the same frame run in the order of their due time, then of their request.
// - A call whose component has been destroyed (or is being destroyed), or whose object is
//   inactive in the hierarchy when the call falls due, is dropped, not postponed. A disabled
//   behaviour on an active object still gets its call, as engines do.
// - A call asked for from inside a delayed call waits at least for the next frame's phase.

#include <functional>
#include <string_view>

namespace Engine {

class Component;

class DelayedCalls {
  public:
    // `methodName` is the key for CancelInvoke / IsInvoking; `call` is what runs.
    static void Invoke(Component& component, std::string_view methodName, float delaySeconds,
                       std::function<void()> call);
    static void CancelInvoke(Component& component, std::string_view methodName);
    // Every pending call of `component`.
    static void CancelInvoke(Component& component);
    static bool IsInvoking(const Component& component, std::string_view methodName);
    static bool IsInvoking(const Component& component);
    // Pending calls of every component.
    static int PendingCount();
};

}  // namespace Engine
