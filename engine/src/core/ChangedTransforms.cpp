/*
 * Grows the list when full, and blanks a transform's entry through `listedAt_`, its position plus
 * one.
 */
#include "core/ChangedTransforms.h"

namespace Engine {

void ChangedTransforms::ListGrowing(Transform& t) {
    std::vector<Transform*>& list = Items();
    list.push_back(&t);
    t.listedAt_ = uint32_t(list.size());
}

void ChangedTransforms::Forget(Transform& t) {
    Items()[t.listedAt_ - 1] = nullptr;
    t.listedAt_ = 0;
}

}  // namespace Engine
