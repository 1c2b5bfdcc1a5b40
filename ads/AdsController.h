#pragma once
// The one component that talks to the advertising service for banner, interstitial,
// rewarded and rewarded-interstitial advertisements, and that gives the app-open
// advertisement its first chance at start-up (shown when it arrives, or given up after six
// seconds of game time, and the start-up cover taken away either way). One for the app's
// life: it keeps its object across scene loads, and a later copy destroys itself. A stored
// "RemoveAds" other than 0 switches the banner and the interstitials off.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"

namespace Game {

struct AdUnitIds;

class AdsController final : public Engine::Script {
  public:
    static constexpr const char* kRemoveAdsKey = "RemoveAds";
    // Game time the first app-open advertisement is waited for.
    static constexpr float kFirstAppOpenWait = 6;

    static inline Engine::Ref<AdsController> obj;

    // The scene's settings of the ten unit identifiers; the Android ones are used.
    void SetUnitIds(const AdUnitIds& ids);

    // Shows the interstitial when advertisements are not removed and one is loaded.
    void ShowInterstitial();
    // A new rewarded advertisement in place of the last, loading.
    void CreateAndLoadRewardedAd();
    void UserChoseToWatchRewardAd();
    // A new banner at the bottom, loaded unless advertisements are removed.
    void RequestBanner();
    void RequestRewardInterstitial();
    // Shows the loaded rewarded interstitial, if any, and loads the next in any case.
    void ShowRewardedInterstitialAd();
    void Test();

    std::string rewardIdAndroid, rewardIdIOS;
    std::string rewardInterstitialIdAndroid, rewardInterstitialIdIOS;
    std::string bannerIdAndroid, bannerIdIOS;
    std::string appOpenIdAndroid, appOpenIdIOS;
    std::string interstitialIdAndroid, interstitialIdIOS;

    std::shared_ptr<Engine::Ads::Banner> bannerView;
    std::shared_ptr<Engine::Ads::Interstitial> interstitial;
    // The more-time reward listens to this one's reward.
    std::shared_ptr<Engine::Ads::Rewarded> rewardedAd;
    std::shared_ptr<Engine::Ads::RewardedInterstitial> rewardedInterstitialAd;

    std::string rewardId, rewardIDInterstitial, bannerID, appOpenId, interstitialId;
    bool isSet = false;
    // Game time waited so far for the first app-open advertisement.
    float seconds = 0;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void RequestInterstitial();
    void OnAppStateChanged(Engine::Ads::AppState state);
    void OnSdkInitialized();

    uint64_t _sceneLoaded = 0;
};

}  // namespace Game
