#pragma once
// The one component that talks to the advertising service. Until that service is wired in,
// no advertisement is ever loaded, so asking to show one shows nothing, which is what the
// controller does for an advertisement that is not loaded.

#include "engine/Component.h"

namespace Game {

class AdsController final : public Engine::Script {
  public:
    static constexpr const char* kRemoveAdsKey = "RemoveAds";

    static inline Engine::Ref<AdsController> obj;

    // Shows the interstitial when advertisements are not removed and one is loaded; none
    // is ever loaded yet.
    void ShowInterstitial();

    bool isSet = false;

  protected:
    void Awake() override;
};

}  // namespace Game
