#pragma once
// The watched transforms whose world pose changed (their own move or an ancestor's) since
// the watcher last took them, so that a system keeping copies of poses (the physics world)
// refreshes only what moved instead of comparing every copy. One list for the process,
// main thread only; a destroyed transform leaves it at once.

#include <cstdint>
#include <vector>

#include "engine/Transform.h"

namespace Engine {

struct ChangedTransforms {
    // Watches nest: a transform stays watched until every Watch has its Unwatch.
    // The list keeps room for every watched transform: listing one in a frame allocates
    // nothing.
    static void Watch(Transform& t) {
        ++t.watchers_;
        t.Seen();  // the next change lists it
        if (++watched_ > items_.capacity()) items_.reserve(2 * watched_);
    }
    static void Unwatch(Transform& t) {
        if (t.watchers_ == 0) return;
        --t.watchers_;
        --watched_;
    }

    // Calls visit(transform) for each listed transform, in the order they changed, and
    // empties the list. A transform changed during the walk is listed again and visited.
    template <class Visit>
    static void Take(Visit visit) {
        std::vector<Transform*>& list = Items();
        for (size_t i = 0; i < list.size(); ++i) {
            Transform* t = list[i];
            if (!t) continue;
            t->listedAt_ = 0;
            t->Seen();  // the next change lists it again
            list[i] = nullptr;
            visit(*t);
        }
        list.clear();
    }
    static bool Empty() { return Items().empty(); }
    // The watcher's own link from a watched transform to what it keeps for it.
    static void*& Data(Transform& t) { return t.watchData_; }

  private:
    friend class Transform;
    // Every move of a watched transform lists it: the common case, room at hand, is a store
    // and a count, made where the move is marked.
    static void List(Transform& t) {
        std::vector<Transform*>& list = Items();
        if (list.size() == list.capacity()) return ListGrowing(t);
        list.push_back(&t);
        t.listedAt_ = uint32_t(list.size());
    }
    static void ListGrowing(Transform& t);
    static void Forget(Transform& t);
    static std::vector<Transform*>& Items() { return items_; }
    static inline std::vector<Transform*> items_;
    static inline size_t watched_ = 0;  // watches held: a bound on what can be listed
};

}  // namespace Engine
