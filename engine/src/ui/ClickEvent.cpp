/*
 * Keeps click listeners under tokens and calls them in the order they were added. Invoke runs over
 * a snapshot of shared pointers, so listeners may add, remove or click again meanwhile; one
 * removed during a call still runs in that round.
 */
#include "engine/ui/ClickEvent.h"

#include <algorithm>

namespace Engine::ui {

uint64_t ClickEvent::AddListener(Listener listener) {
    // An empty listener is never stored, so Invoke can call each entry unchecked.
    if (!listener) return 0;
    uint64_t token = nextToken_++;
    listeners_.push_back({token, std::make_shared<const Listener>(std::move(listener))});
    return token;
}

void ClickEvent::RemoveListener(uint64_t token) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [token](const Entry& e) { return e.token == token; }),
                     listeners_.end());
}

void ClickEvent::RemoveAllListeners() {
    listeners_.clear();
}

void ClickEvent::Invoke() {
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    };
    if (depth_ > 0) {
        // A listener clicks again: the outer call's snapshot must stay intact.
        std::vector<std::shared_ptr<const Listener>> snapshot;
        for (const Entry& e : listeners_)
            snapshot.push_back(e.fn);
        Depth d(depth_);
        for (const auto& fn : snapshot)
            (*fn)();
        return;
    }
    calling_.clear();
    for (const Entry& e : listeners_)
        calling_.push_back(e.fn);
    // Drops the snapshot even when a listener throws, so that removed listeners are not kept alive
    // by it.
    struct Release {
        std::vector<std::shared_ptr<const Listener>>& list;
        ~Release() { list.clear(); }
    } release{calling_};
    Depth d(depth_);
    for (size_t i = 0; i < calling_.size(); ++i)
        (*calling_[i])();
}

}  // namespace Engine::ui
