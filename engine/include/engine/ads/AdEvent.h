#pragma once
// An event of an advertisement or of the service: handlers added and removed by token,
// raised on the main thread by the service's callback queue.

#include <algorithm>
#include <cstdint>
#include <functional>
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
        entries_.push_back({token, std::move(handler)});
        return token;
    }
    // Safe from inside a handler; unknown tokens are ignored.
    void Remove(uint64_t token) {
        if (token == 0) return;
        if (raising_ == 0) {
            std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
            return;
        }
        for (Entry& e : entries_)
            if (e.token == token) Forget(e);
    }
    void Clear() {
        if (raising_ == 0) {
            entries_.clear();
            return;
        }
        for (Entry& e : entries_)
            Forget(e);
    }
    size_t Count() const {
        return size_t(std::count_if(entries_.begin(), entries_.end(),
                                    [](const Entry& e) { return e.token != 0; }));
    }
    // Room for `handlers` without touching the heap again.
    void Reserve(size_t handlers) { entries_.reserve(handlers); }

    // Every handler in the order added. Handlers added meanwhile wait for the next raise,
    // removed ones are skipped, one that throws is logged without keeping the others from
    // hearing, and one that raises its own event again is not entered twice.
    void Raise(const Args&... args) {
        struct Raising {
            Event& event;
            explicit Raising(Event& e) : event(e) { ++event.raising_; }
            ~Raising() {
                if (--event.raising_ == 0 && event.forgotten_) event.Sweep();
            }
        } raising(*this);
        // Nothing leaves the list during a raise (removals only mark their entry), so
        // indices stay put; the handler runs from a local so that one added meanwhile may
        // move the list's storage.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].token == 0 || !entries_[i].handler) continue;
            const uint64_t token = entries_[i].token;
            Handler running = std::move(entries_[i].handler);
            entries_[i].handler = nullptr;
            Runtime::Guard([&] { running(args...); });
            if (entries_[i].token == token) entries_[i].handler = std::move(running);
        }
    }

  private:
    struct Entry {
        uint64_t token;  // 0 once removed during a raise
        Handler handler;
    };
    void Forget(Entry& e) {
        if (e.token == 0) return;
        e.token = 0;
        forgotten_ = true;
    }
    void Sweep() {
        std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
        forgotten_ = false;
    }

    std::vector<Entry> entries_;
    uint64_t next_ = 1;
    int raising_ = 0;
    bool forgotten_ = false;
};

}  // namespace Engine::Ads
