#pragma once
// Full-screen advertisements: interstitial, rewarded, rewarded interstitial and app open.
// Each is made empty and loaded (onLoaded / onLoadFailed), or loaded in one call with a
// completion that receives the advertisement or the error. Show covers the game with the
// advertisement until it ends or the player closes it; the game's time stands still
// meanwhile. An advertisement is shown once: it must load again to be shown again.
//
// Events of a presentation, in order: onOpening and onPresented (the older and the newer
// name of one moment), onImpression, onPaid, then (rewarded kinds, once watched long
// enough) onRewardEarned, and at the end onClosed and onDismissed. A presentation that
// cannot happen (not loaded, already shown, another one on screen, or the network's
// failure) raises onPresentFailed instead.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/ads/Ad.h"

namespace Engine::Ads {

template <class T>
using LoadCompletion = std::function<void(std::shared_ptr<T> ad, std::optional<Error> error)>;

class FullScreenAd : public Ad {
  public:
    void Show();

    Event<> onOpening;
    Event<> onPresented;
    Event<Error> onPresentFailed;
    Event<> onClosed;
    Event<> onDismissed;

  protected:
    FullScreenAd(Kind kind, std::string_view unitId);
    void ShowRewarding(std::function<void(const Reward&)> onReward);
    void Forget() override;
};

class Interstitial final : public FullScreenAd {
    struct Private {};
    friend struct AdAccess;

  public:
    static std::shared_ptr<Interstitial> Create(std::string_view unitId);
    static void Load(std::string_view unitId, LoadCompletion<Interstitial> completion);
    using Ad::Load;
    Interstitial(Private, std::string_view unitId);

  private:
    void Complete(const std::shared_ptr<Ad>& loaded, const Error* error) override;
    void DropCompletion() override { completion_ = nullptr; }
    LoadCompletion<Interstitial> completion_;
};

// The kinds that grant a reward once watched long enough; closing earlier grants nothing.
class RewardingAd : public FullScreenAd {
  public:
    using FullScreenAd::Show;
    // As Show, and `onReward` is called with the reward, right after onRewardEarned.
    void Show(std::function<void(const Reward&)> onReward) { ShowRewarding(std::move(onReward)); }

    Event<Reward> onRewardEarned;

  protected:
    RewardingAd(Kind kind, std::string_view unitId);
    void Forget() override;
};

class Rewarded final : public RewardingAd {
    struct Private {};
    friend struct AdAccess;

  public:
    static std::shared_ptr<Rewarded> Create(std::string_view unitId);
    static void Load(std::string_view unitId, LoadCompletion<Rewarded> completion);
    using Ad::Load;
    Rewarded(Private, std::string_view unitId);

  private:
    void Complete(const std::shared_ptr<Ad>& loaded, const Error* error) override;
    void DropCompletion() override { completion_ = nullptr; }
    LoadCompletion<Rewarded> completion_;
};

class RewardedInterstitial final : public RewardingAd {
    struct Private {};
    friend struct AdAccess;

  public:
    static std::shared_ptr<RewardedInterstitial> Create(std::string_view unitId);
    static void Load(std::string_view unitId, LoadCompletion<RewardedInterstitial> completion);
    using Ad::Load;
    RewardedInterstitial(Private, std::string_view unitId);

  private:
    void Complete(const std::shared_ptr<Ad>& loaded, const Error* error) override;
    void DropCompletion() override { completion_ = nullptr; }
    LoadCompletion<RewardedInterstitial> completion_;
};

class AppOpen final : public FullScreenAd {
    struct Private {};
    friend struct AdAccess;

  public:
    static std::shared_ptr<AppOpen> Create(std::string_view unitId, Orientation orientation);
    static void Load(std::string_view unitId, Orientation orientation,
                     LoadCompletion<AppOpen> completion);
    using Ad::Load;
    AppOpen(Private, std::string_view unitId, Orientation orientation);

    Orientation GetOrientation() const { return orientation_; }

  private:
    void Complete(const std::shared_ptr<Ad>& loaded, const Error* error) override;
    void DropCompletion() override { completion_ = nullptr; }
    Orientation orientation_;
    LoadCompletion<AppOpen> completion_;
};

}  // namespace Engine::Ads
