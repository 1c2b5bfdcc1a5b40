#pragma once
// Components that registered themselves while active and enabled, held weakly. Entries
// whose object is gone are dropped the next time the list is read.

#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace Engine {

template <class T>
class RefList {
  public:
    void Reserve(size_t n) { items_.reserve(n); }
    void Add(T* item) {
        Ref<T> ref(item);
        if (std::find(items_.begin(), items_.end(), ref) == items_.end()) items_.push_back(ref);
    }
    void Remove(T* item) {
        Ref<T> ref(item);
        items_.erase(std::remove(items_.begin(), items_.end(), ref), items_.end());
    }
    // Appends the live entries that pass `keep`, in registration order.
    template <class Out, class Keep>
    void Collect(std::vector<Out*>& out, Keep keep) {
        bool stale = false;
        for (const Ref<T>& ref : items_) {
            T* item = ref.Get();
            if (!item) {
                stale = true;
                continue;
            }
            if (keep(*item)) out.push_back(item);
        }
        if (stale)
            items_.erase(
                std::remove_if(items_.begin(), items_.end(), [](const Ref<T>& r) { return !r; }),
                items_.end());
    }
    // The first live entry, in registration order, that passes `pred`; null when none.
    template <class Pred>
    T* FindFirst(Pred pred) const {
        for (const Ref<T>& ref : items_)
            if (T* item = ref.Get(); item && pred(*item)) return item;
        return nullptr;
    }
    size_t Size() const { return items_.size(); }

  private:
    std::vector<Ref<T>> items_;
};

}  // namespace Engine
