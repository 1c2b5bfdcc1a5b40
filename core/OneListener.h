#pragma once
// Ordered callback lists that tolerate subscribing and unsubscribing while they are being
// invoked. Removal leaves a hole and the list is compacted after a complete invocation,
// so indices stay valid during a pass; nothing allocates per invocation.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "core/Delegate.h"

namespace Game::Core {

// C is a callback type: default-constructed means empty, == compares callbacks.
template <class C>
class BaseOneListener {
  public:
    using const_iterator = typename std::vector<C>::const_iterator;

    // Re-subscribing moves the callback to the end, unless it is the only listener.
    void Add(const C& action) {
        if (!action) throw std::invalid_argument("OneListener: cannot add an empty callback");
        auto found = std::find(_list.begin(), _list.end(), action);
        if (found == _list.end()) {
            _list.push_back(action);
            ++_count;
        } else if (_count != 1) {
            *found = C{};
            _list.push_back(action);
        }
    }

    // Leaves a hole; the list shrinks after the next invocation.
    void Remove(const C& action) {
        auto found = std::find(_list.begin(), _list.end(), action);
        if (found == _list.end()) return;
        *found = C{};
        --_count;
    }

    // During an invocation this also ends the pass.
    void RemoveAll() {
        _list.clear();
        _count = 0;
    }

    bool Contains(const C& action) const {
        return std::find(_list.begin(), _list.end(), action) != _list.end();
    }
    int Count() const { return _count; }

    // Walks the underlying list, holes included.
    const_iterator begin() const { return _list.begin(); }
    const_iterator end() const { return _list.end(); }

  protected:
    BaseOneListener() { _list.reserve(kInitialCapacity); }
    ~BaseOneListener() = default;

    // Callbacks added during the pass sit beyond the starting length and wait for the next
    // one. A throwing callback ends the pass and leaves the holes for the next one.
    template <class... A>
    void InvokeEach(A&... args) {
        if (_count == 0) return;
        const size_t startLength = _list.size();
        for (size_t i = 0; i < std::min(startLength, _list.size()); ++i) {
            if (!_list[i]) continue;
            C callback = _list[i];  // the call may grow the vector and move its entries
            callback(args...);
        }
        if (size_t(_count) != _list.size())
            _list.erase(std::remove_if(_list.begin(), _list.end(), [](const C& c) { return !c; }),
                        _list.end());
    }

  private:
    static constexpr size_t kInitialCapacity = 8;
    std::vector<C> _list;
    int _count = 0;
};

// The concrete lists differ only in the arguments of Invoke (at most four).
template <class... Args>
class OneListener final : public BaseOneListener<Delegate<void(Args...)>> {
    static_assert(sizeof...(Args) <= 4, "OneListener carries at most four arguments");

  public:
    using Callback = Delegate<void(Args...)>;
    void Invoke(Args... args) { this->InvokeEach(args...); }
};

// The subscribe/unsubscribe face of a list that its owner raises (Timer.TICK, CHANGE_STATE).
template <class... Args>
class ListenerEvent {
  public:
    using Callback = Delegate<void(Args...)>;
    explicit ListenerEvent(OneListener<Args...>& list) : list_(list) {}
    ListenerEvent(const ListenerEvent&) = delete;
    ListenerEvent& operator=(const ListenerEvent&) = delete;

    void Add(const Callback& callback) { list_.Add(callback); }
    void Remove(const Callback& callback) { list_.Remove(callback); }

  private:
    OneListener<Args...>& list_;
};

}  // namespace Game::Core
