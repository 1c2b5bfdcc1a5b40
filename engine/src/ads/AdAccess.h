#pragma once
// The service's hold on an advertisement's private state.

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/ads/Ad.h"
#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"

namespace Engine::Ads {

struct AdAccess {
    using State = Ad::State;
    static State& StateOf(Ad& ad) { return ad.state_; }
    static uint64_t& LoadOrder(Ad& ad) { return ad.loadOrder_; }
    static int64_t& ValueMicros(Ad& ad) { return ad.valueMicros_; }
    static bool& FailsToPresent(Ad& ad) { return ad.failsToPresent_; }
    // The owner of `ad`, as the game holds it.
    static std::shared_ptr<Ad> Self(const Ad& ad) { return ad.self_.lock(); }

    static void Complete(Ad& ad, const std::shared_ptr<Ad>& loaded, const Error* error) {
        ad.Complete(loaded, error);
    }
    static void DropCompletion(Ad& ad) { ad.DropCompletion(); }

    // An advertisement of type T as the pool keeps it, before it is first handed out.
    template <class T>
    static std::unique_ptr<T> Blank() {
        if constexpr (std::is_same_v<T, Banner>)
            return std::make_unique<T>(typename T::Private{}, std::string_view{}, Size::Standard(),
                                       Position::Bottom);
        else if constexpr (std::is_same_v<T, AppOpen>)
            return std::make_unique<T>(typename T::Private{}, std::string_view{},
                                       Orientation::Portrait);
        else
            return std::make_unique<T>(typename T::Private{}, std::string_view{});
    }
    template <class T>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<T, Banner>)
            return Kind::Banner;
        else if constexpr (std::is_same_v<T, Interstitial>)
            return Kind::Interstitial;
        else if constexpr (std::is_same_v<T, Rewarded>)
            return Kind::Rewarded;
        else if constexpr (std::is_same_v<T, RewardedInterstitial>)
            return Kind::RewardedInterstitial;
        else
            return Kind::AppOpen;
    }
    // Handed out again: as a new one of its kind, for `unitId`.
    static void Renew(Ad& ad, std::string_view unitId) {
        ad.unitId_.assign(unitId);
        ad.state_ = State::Idle;
        ad.loadOrder_ = 0;
        ad.valueMicros_ = 0;
        ad.failsToPresent_ = false;
    }
    static void SetSelf(Ad& ad, const std::shared_ptr<Ad>& owner) { ad.self_ = owner; }
    // Its last owner let go.
    static void Forget(Ad& ad) {
        ad.Forget();
        ad.self_.reset();
    }
};

}  // namespace Engine::Ads
