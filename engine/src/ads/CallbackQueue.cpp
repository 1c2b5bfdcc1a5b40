#include "ads/CallbackQueue.h"

#include <algorithm>

namespace Engine::Ads {

namespace {
// A frame's clock can read a hair short of a time it was stepped to.
constexpr double kDueSlack = 1e-4;
}  // namespace

void CallbackQueue::Post(Delivery delivery) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(delivery));
}

void CallbackQueue::TakeDue(double now, std::vector<Delivery>& out) {
    const size_t first = out.size();
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return;
        auto due = std::stable_partition(items_.begin(), items_.end(), [&](const Delivery& d) {
            return d.due > now + kDueSlack;
        });
        std::move(due, items_.end(), std::back_inserter(out));
        items_.erase(due, items_.end());
    }
    std::sort(out.begin() + first, out.end(), [](const Delivery& a, const Delivery& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
}

size_t CallbackQueue::Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void CallbackQueue::Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
}

}  // namespace Engine::Ads
