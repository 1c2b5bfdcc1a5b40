#pragma once
// The scripts one frame pass calls, in the order they came. A script leaves the list when a
// pass finds it done with (no callback of its own) or asleep (disabled or inactive), and
// comes back in its place when it wakes: a pass walks the scripts that can run, not every
// script there is. A destroyed script leaves at once, so an entry is a plain pointer. A walk
// survives scripts waking, coming and going from inside the callbacks it makes.
//
// Scripts seldom sleep, wake or turn out to lack a callback, and whatever does so says it
// (Changed): a walk that finds nothing said since the last one ended asks no script
// whether it is awake, and looks at the script it called only when something was said
// during the call.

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
    // A walk under way is told that its entries moved.
    void Reserve(size_t scripts) {
        if (entries_.capacity() >= scripts) return;
        const size_t cursor = Visited();
        entries_.reserve(std::max(scripts, 2 * entries_.capacity()));
        if (walking_) Moved(cursor);
    }
    // A new script: its order is above every other's, so a walk under way leaves it for
    // the next one.
    void Append(Script& s, uint64_t order) {
        Changed();
        const size_t cursor = Visited();
        const bool grows = entries_.size() == entries_.capacity();
        entries_.push_back({&s, order});
        if (walking_ && grows) Moved(cursor);
    }
    // A script waking again, back in its place. During a walk, one placed behind the visited
    // entry waits for the next walk; one ahead of it is visited if it came before the walk.
    void Insert(Script& s, uint64_t order) {
        Changed();
        const auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                                         [](uint64_t o, const Entry& e) { return o < e.order; });
        const size_t index = size_t(at - entries_.begin());
        const size_t cursor = Visited();
        entries_.insert(at, {&s, order});
        if (!walking_) return;
        if (index <= cursor) {
            ++end_;
            Moved(cursor + 1);
        } else {
            if (order < limit_) ++end_;
            Moved(cursor);
        }
    }
    void Clear() {
        entries_.clear();
        awakeAt_ = kNever;
    }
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

    // Something that can change what a walk must do: a script fell asleep (disabled, its
    // object deactivated, destroyed), woke, or reached a pass's empty default callback.
    static void Changed() { ++changes_; }

    // Calls call(script) for each script listed when the walk began (and those inserted
    // ahead of it, above) that is awake: awake(script) tells, and false takes the script
    // out; so does done(script), asked after a call during which something changed.
    // Entries taken out, and those of destroyed scripts, are removed when the walk ends.
    template <class Awake, class Call, class Done>
    void WalkAwake(uint64_t limit, Awake awake, Call call, Done done) {
        Begin(limit);
        Entry* e = entries_.data();
        Entry* last = e + end_;
        bool dropped = false;
        const uint64_t began = changes_;
        // After a call during which something changed. The entry, not the script called,
        // tells whether that script is still there: it may have destroyed itself.
        const auto changed = [&] {
            Follow(e, last);
            if (e->script && done(*e->script)) {
                e->script = nullptr;
                dropped = true;
            }
        };
        if (awakeAt_ == began) {
            // Every script listed was found awake by the last walk, and none has slept
            // since: until something changes, none is asked.
            for (; e != last; ++e) {
                Script* s = e->script;
                if (!s) continue;  // taken out or destroyed earlier in this walk
                visiting_ = e;
                call(*s);
                if (changes_ != began) {
                    changed();
                    ++e;
                    break;
                }
            }
        }
        uint64_t seen = changes_;
        for (; e != last; ++e) {
            Script* s = e->script;
            if (!s) continue;
            if (!awake(*s)) {
                e->script = nullptr;
                dropped = true;
                continue;
            }
            visiting_ = e;
            call(*s);
            if (changes_ != seen) {
                seen = changes_;
                changed();
            }
        }
        End(dropped);
        // Nothing changed during the walk: what it kept is awake.
        awakeAt_ = changes_ == began ? began : kNever;
    }

    // Calls visit(script) for each live script listed when the walk began (and those
    // inserted ahead of it, above); visit returns false to take the script out. Entries taken
    // out, and those of destroyed scripts, are removed when the walk ends.
    template <class Visit>
    void Walk(uint64_t limit, Visit visit) {
        Begin(limit);
        Entry* e = entries_.data();
        Entry* last = e + end_;
        bool dropped = false;
        for (; e != last; ++e) {
            Script* s = e->script;
            if (!s) continue;  // taken out or destroyed earlier in this walk
            visiting_ = e;
            const bool keep = visit(*s);
            Follow(e, last);
            if (!keep) {
                e->script = nullptr;
                dropped = true;
            }
        }
        End(dropped);
    }

  private:
    void Begin(uint64_t limit) {
        walking_ = true;
        limit_ = limit;
        end_ = entries_.size();
    }
    // The place of the entry visited by the walk under way.
    size_t Visited() const { return walking_ ? size_t(visiting_ - entries_.data()) : 0; }
    // The visited entry is now at `index`: its storage moved, or entries came before it.
    void Moved(size_t index) {
        Changed();
        shifted_ = true;
        movedTo_ = index;
        visiting_ = entries_.data() + index;
    }
    // The walk keeps its place in registers across the visits; only an insert or new room
    // (rare) moves it, and says so: the visited entry is then at movedTo_.
    void Follow(Entry*& e, Entry*& last) {
        if (!shifted_) return;
        shifted_ = false;
        e = entries_.data() + movedTo_;
        last = entries_.data() + end_;
    }
    void End(bool dropped) {
        walking_ = false;
        if (dropped || forgotten_)
            std::erase_if(entries_, [](const Entry& e) { return !e.script; });
        forgotten_ = false;
    }

    std::vector<Entry> entries_;
    bool walking_ = false;
    bool forgotten_ = false;  // a script was destroyed during the walk
    bool shifted_ = false;    // the entries moved during the visit
    const Entry* visiting_ = nullptr;
    size_t movedTo_ = 0, end_ = 0;
    uint64_t limit_ = 0;
    static constexpr uint64_t kNever = ~uint64_t(0);
    uint64_t awakeAt_ = kNever;  // changes_ when a walk last found every script here awake
    static inline uint64_t changes_ = 0;
};

}  // namespace Engine
