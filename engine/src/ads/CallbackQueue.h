#pragma once
// The one queue through which everything the service tells the game passes: load results
// from the worker thread and presentation events from the main thread. The main thread
// takes what has fallen due at the start of each frame, earliest first and, at equal
// times, in the order the requests were made, so delivery does not depend on when the
// worker got round to a load.

#include <cstdint>
#include <functional>
#include <mutex>
#include <variant>
#include <vector>

namespace Engine::Ads {

// What the network decided for one load (or the initialisation).
struct LoadOutcome {
    bool filled = false;
    int64_t valueMicros = 0;
    bool failsToPresent = false;
};

struct Delivery {
    double due = 0;      // on the service clock
    uint64_t order = 0;  // of the request, made on the main thread
    std::variant<LoadOutcome, std::function<void()>> what;
};

class CallbackQueue {
  public:
    CallbackQueue();
    // Any thread.
    void Post(Delivery delivery);
    // Main thread: appends to `out` every delivery due by `now`, in delivery order.
    void TakeDue(double now, std::vector<Delivery>& out);
    size_t Size() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Delivery> items_;
};

}  // namespace Engine::Ads
