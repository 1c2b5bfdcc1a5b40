#pragma once
// The service's hold on an advertisement's private state.

#include "engine/ads/Ad.h"

namespace Engine::Ads {

struct AdAccess {
    using State = Ad::State;
    static State& StateOf(Ad& ad) { return ad.state_; }
    static uint64_t& LoadOrder(Ad& ad) { return ad.loadOrder_; }
    static int64_t& ValueMicros(Ad& ad) { return ad.valueMicros_; }
    static bool& FailsToPresent(Ad& ad) { return ad.failsToPresent_; }
    static auto& Completion(Ad& ad) { return ad.completion_; }
};

}  // namespace Engine::Ads
