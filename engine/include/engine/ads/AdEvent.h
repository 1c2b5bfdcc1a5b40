#pragma once
// An event of an advertisement or of the service: handlers added and removed by token,
// raised on the main thread by the service's callback queue.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Runtime.h"

namespace Engine::Ads {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(const Args&...)>;

    // Returns a token for Remove; never 0.
    uint64_t Add(Handler handler) {
        const uint64_t token = next_++;
        entries_.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    // Safe from inside a handler; unknown tokens are ignored.
    void Remove(uint64_t token) {
        std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }

    // Every handler in the order added. Handlers added meanwhile wait for the next raise,
    // removed ones are skipped, and one that throws is logged without keeping the others
    // from hearing.
    void Raise(const Args&... args) {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            const bool still = std::any_of(entries_.begin(), entries_.end(),
                                           [&](const Entry& x) { return x.token == e.token; });
            if (still) Runtime::Guard([&] { (*e.handler)(args...); });
        }
    }

  private:
    struct Entry {
        uint64_t token;
        std::shared_ptr<Handler> handler;  // outlives its removal during a raise
    };
    std::vector<Entry> entries_;
    uint64_t next_ = 1;
};

}  // namespace Engine::Ads
