#include "core/ChangedTransforms.h"

namespace Engine {

std::vector<Transform*>& ChangedTransforms::Items() {
    static std::vector<Transform*> items = [] {
        std::vector<Transform*> v;
        v.reserve(1024);
        return v;
    }();
    return items;
}

bool ChangedTransforms::Empty() {
    return Items().empty();
}

void ChangedTransforms::List(Transform& t) {
    std::vector<Transform*>& list = Items();
    list.push_back(&t);
    t.listedAt_ = uint32_t(list.size());
}

void ChangedTransforms::Forget(Transform& t) {
    Items()[t.listedAt_ - 1] = nullptr;
    t.listedAt_ = 0;
}

}  // namespace Engine
