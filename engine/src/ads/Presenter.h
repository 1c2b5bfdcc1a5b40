#pragma once
// The full-screen advertisement on screen: when it was shown, when its reward falls due,
// when it ends, and what its cover shows meanwhile. While it is up it holds game time
// (Time::Hold); closing lets go, and whatever else holds the game keeps it held.

#include <functional>
#include <memory>

#include "ads/CallbackQueue.h"
#include "ads/Overlay.h"
#include "engine/Time.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/FullScreenAd.h"

namespace Engine::Ads {

class Presenter {
  public:
    // Hands a call to the callback queue, to reach the game at the next delivery.
    using Post = std::function<void(Call)>;
    Presenter(Overlay& overlay, Post post) : overlay_(overlay), post_(std::move(post)) {}

    void Begin(std::shared_ptr<FullScreenAd> ad, const KindSettings& settings, PaidValue paid,
               double now, std::function<void(const Reward&)> onReward);
    // Grants the reward and, with `closeAtEnd`, ends the presentation as their times come.
    void Tick(double now, bool closeAtEnd);
    // The close button (or the end): the game gets its time back.
    void Close();
    bool Showing() const { return ad_ != nullptr; }
    bool Shows(const Ad& ad) const { return ad_.get() == &ad; }

  private:
    Overlay& overlay_;
    Post post_;
    std::shared_ptr<FullScreenAd> ad_;  // keeps the advertisement alive while it shows
    RewardingAd* rewarding_ = nullptr;  // ad_ when it grants a reward
    std::function<void(const Reward&)> onReward_;
    Reward reward_;
    double shownAt_ = 0, duration_ = 0, rewardAfter_ = 0;
    bool granted_ = false;
    TimeHold hold_;
};

}  // namespace Engine::Ads
