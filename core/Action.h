#pragma once
// A multicast callback field (the game's public callback events). Like a value-typed
// multicast delegate: copies share an immutable callback list, so an invocation walks the
// list as it was when the call began, whatever its callbacks add or remove meanwhile.
// Invoking never allocates. Adding and removing change the list in place when nothing else
// holds it (no copy of the action, no invocation under way), and copy it otherwise; a list
// emptied in place keeps its storage for the next callback.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/Delegate.h"

namespace Game::Core {

template <class... Args>
class Action {
  public:
    using Callback = Delegate<void(Args...)>;

    // Duplicates are allowed; each is called.
    void Add(const Callback& callback) {
        if (!callback) return;
        if (Unshared()) {
            Own().push_back(callback);
            return;
        }
        auto next = callbacks_ ? std::make_shared<std::vector<Callback>>(*callbacks_)
                               : std::make_shared<std::vector<Callback>>();
        next->push_back(callback);
        callbacks_ = std::move(next);
    }
    // Removes the last equal callback; nothing when there is none.
    void Remove(const Callback& callback) {
        if (!callbacks_) return;
        auto found = std::find(callbacks_->rbegin(), callbacks_->rend(), callback);
        if (found == callbacks_->rend()) return;
        const auto at = std::distance(found, callbacks_->rend()) - 1;
        if (callbacks_->size() == 1 && !Unshared()) {
            callbacks_.reset();
            return;
        }
        if (Unshared()) {
            Own().erase(Own().begin() + at);
            return;
        }
        auto next = std::make_shared<std::vector<Callback>>(*callbacks_);
        next->erase(next->begin() + at);
        callbacks_ = std::move(next);
    }
    Action& operator+=(const Callback& callback) {
        Add(callback);
        return *this;
    }
    Action& operator-=(const Callback& callback) {
        Remove(callback);
        return *this;
    }
    void Clear() { callbacks_.reset(); }

    // Set: at least one callback.
    explicit operator bool() const { return callbacks_ && !callbacks_->empty(); }
    int Count() const { return callbacks_ ? int(callbacks_->size()) : 0; }
    bool Contains(const Callback& callback) const {
        return callbacks_ &&
               std::find(callbacks_->begin(), callbacks_->end(), callback) != callbacks_->end();
    }

    // Calls every callback in order; an unset Action throws std::bad_function_call, as
    // calling an unset callback does (use ActionExtentions::SafeInvoke to skip it). An error
    // from a callback ends the call: the later ones are not called.
    void Invoke(Args... args) const {
        if (!*this) throw std::bad_function_call();
        std::shared_ptr<const std::vector<Callback>> snapshot = callbacks_;
        for (const Callback& callback : *snapshot)
            callback(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    // This action alone holds the list: no copy shares it and no invocation walks it.
    bool Unshared() const { return callbacks_ && callbacks_.use_count() == 1; }
    // The list was made mutable (make_shared of a vector) and is held here alone.
    std::vector<Callback>& Own() { return const_cast<std::vector<Callback>&>(*callbacks_); }

    std::shared_ptr<const std::vector<Callback>> callbacks_;
};

}  // namespace Game::Core
