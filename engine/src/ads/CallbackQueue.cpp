#include "ads/CallbackQueue.h"

#include <algorithm>
#include <cstddef>

namespace Engine::Ads {

namespace {
// A frame's clock can read a hair short of a time it was stepped to.
constexpr double kDueSlack = 1e-4;
}  // namespace

// Room for the deliveries of a busy moment, so that posting touches no heap.
CallbackQueue::CallbackQueue() {
    items_.reserve(32);
}

void CallbackQueue::Post(Delivery delivery) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(delivery));
}

void CallbackQueue::TakeDue(double now, std::vector<Delivery>& out) {
    const size_t first = out.size();
    {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return;
        // In place, keeping the order of what stays: this runs every frame.
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].due > now + kDueSlack) {
                if (kept != i) items_[kept] = std::move(items_[i]);
                ++kept;
            } else {
                out.push_back(std::move(items_[i]));
            }
        }
        items_.erase(items_.begin() + std::ptrdiff_t(kept), items_.end());
    }
    std::sort(out.begin() + std::ptrdiff_t(first), out.end(),
              [](const Delivery& a, const Delivery& b) {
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
