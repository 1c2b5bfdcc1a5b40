#include "engine/Object.h"

#include <vector>

namespace Engine {

struct ObjectRegistry {
    std::vector<Object::Slot> slots{Object::Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
    void Published() {
        Object::slots_ = slots.data();
        Object::slotCount_ = uint32_t(slots.size());
    }
};

namespace {
ObjectRegistry& Reg() {
    static ObjectRegistry r;
    static const bool published = (r.Published(), true);
    (void)published;
    return r;
}
}  // namespace

Object::Object() {
    auto& r = Reg();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
        r.Published();
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    auto& r = Reg();
    Slot& s = r.slots[id_.index];
    s.object = nullptr;
    // Skip 0 on wrap-around so a stale id can never read as a live one or as none.
    if (++s.generation == 0) s.generation = 1;
    r.free.push_back(id_.index);
    --r.live;
}

size_t Object::LiveCount() {
    return Reg().live;
}

}  // namespace Engine
