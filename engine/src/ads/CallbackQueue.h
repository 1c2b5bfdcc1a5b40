#pragma once
// The one queue through which everything the service tells the game passes: load results
// from the worker thread and presentation events from the main thread. The main thread
// takes what has fallen due at the start of each frame, earliest first and, at equal
// times, in the order the requests were made, so delivery does not depend on when the
// worker got round to a load.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

#include "engine/ads/Ad.h"

namespace Engine::Ads {

// What the network decided for one load (or the initialisation).
struct LoadOutcome {
    bool filled = false;
    int64_t valueMicros = 0;
    bool failsToPresent = false;
};

// An event of one advertisement, raised at its delivery unless the advertisement has been
// destroyed by then: kept in place, where a call holding the advertisement would not fit.
struct AdCall {
    std::shared_ptr<Ad> ad;
    void (*raise)(Ad& ad, const PaidValue& paid) = nullptr;
    PaidValue paid;  // of an onPaid
};

// What the main thread posts: a call, or an advertisement's event.
using Call = std::variant<std::function<void()>, AdCall>;

struct Delivery {
    double due = 0;      // on the service clock
    uint64_t order = 0;  // of the request, made on the main thread
    std::variant<LoadOutcome, std::function<void()>, AdCall> what;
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
