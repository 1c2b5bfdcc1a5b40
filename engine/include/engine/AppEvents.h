#pragma once
// The application's foreground/background notification. The platform backend calls
// NotifyPause when the app loses or regains the foreground (focus, minimise, restore);
// listeners run on the main thread in the order they were added.

#include <cstdint>
#include <functional>

namespace Engine {

class AppEvents {
  public:
    using PauseListener = std::function<void(bool paused)>;

    // Returns a token for Remove; never 0.
    static uint64_t AddPauseListener(PauseListener listener);
    // Safe from inside a listener; unknown tokens are ignored.
    static void Remove(uint64_t token);
    // Delivers `paused` to every listener, also when it repeats the last state.
    static void NotifyPause(bool paused);
    // The last state notified (false before any notification).
    static bool IsPaused();
    // Drops every listener (tests).
    static void Clear();
};

}  // namespace Engine
