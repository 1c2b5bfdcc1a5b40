#pragma once
// The scripts one frame pass calls, in the order they came. A script leaves the list when a
// pass finds it done with (no callback of its own) or asleep (disabled or inactive), and
// comes back in its place when it wakes: a pass walks the scripts that can run, not every
// script there is. A destroyed script leaves at once, so an entry is a plain pointer. A walk
// survives scripts waking, coming and going from inside the callbacks it makes.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace Engine {

class PassList {
  public:
    struct Entry {
        Script* script;  // null once taken out or destroyed during a walk
        uint64_t order;  // the script's place among all scripts; entries are sorted by it
    };

    size_t Size() const { return entries_.size(); }
    // Room for every script there is, so that no change of the list takes memory in a frame.
    void Reserve(size_t scripts) {
        if (entries_.capacity() < scripts)
            entries_.reserve(std::max(scripts, 2 * entries_.capacity()));
    }
    // A new script: its order is above every other's.
    void Append(Script& s, uint64_t order) { entries_.push_back({&s, order}); }
    // A script waking again, back in its place. During a walk, one placed behind the visited
    // entry waits for the next walk; one ahead of it is visited if it came before the walk.
    void Insert(Script& s, uint64_t order) {
        const auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                                         [](uint64_t o, const Entry& e) { return o < e.order; });
        const size_t index = size_t(at - entries_.begin());
        entries_.insert(at, {&s, order});
        if (!walking_) return;
        shifted_ = true;
        if (index <= cursor_) {
            ++cursor_;
            ++end_;
        } else if (order < limit_) {
            ++end_;
        }
    }
    void Clear() { entries_.clear(); }
    // A script being destroyed. During a walk its entry empties, and goes when the walk ends.
    void Forget(const Script& s, uint64_t order) {
        auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                                   [](const Entry& e, uint64_t o) { return e.order < o; });
        // One taken out earlier in this walk and back since has two entries of its order.
        for (; at != entries_.end() && at->order == order; ++at) {
            if (at->script != &s) continue;
            if (walking_) {
                at->script = nullptr;
                forgotten_ = true;
            } else {
                entries_.erase(at);
            }
            return;
        }
    }

    // Calls visit(script) for each live script listed when the walk began (and those
    // inserted ahead of it, above); visit returns false to take the script out. Entries taken
    // out, and those of destroyed scripts, are removed when the walk ends.
    template <class Visit>
    void Walk(uint64_t limit, Visit visit) {
        walking_ = true;
        limit_ = limit;
        // The walk keeps its place in registers across the visits; only an insert (rare)
        // moves it, and says so.
        size_t end = end_ = entries_.size();
        Entry* entries = entries_.data();
        bool dropped = false;
        for (size_t i = 0; i < end; ++i) {
            Script* s = entries[i].script;
            if (!s) continue;  // taken out or destroyed earlier in this walk
            cursor_ = i;
            const bool keep = visit(*s);
            if (shifted_) {
                // Entries were inserted: this one has moved to cursor_.
                shifted_ = false;
                i = cursor_;
                end = end_;
                entries = entries_.data();
            }
            if (!keep) {
                entries[i].script = nullptr;
                dropped = true;
            }
        }
        walking_ = false;
        if (dropped || forgotten_)
            std::erase_if(entries_, [](const Entry& e) { return !e.script; });
        forgotten_ = false;
    }

  private:
    std::vector<Entry> entries_;
    bool walking_ = false;
    bool forgotten_ = false;  // a script was destroyed during the walk
    bool shifted_ = false;    // entries were inserted during the visit
    size_t cursor_ = 0, end_ = 0;
    uint64_t limit_ = 0;
};

}  // namespace Engine
