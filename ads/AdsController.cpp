#include "ads/AdsController.h"

#include <string>

#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"

namespace Game {

void AdsController::Awake() {
    Log::Info("RemoveAds" + std::to_string(Engine::Preferences::GetInt(kRemoveAdsKey)));
    // One controller for the life of the app.
    if (obj && obj.Get() != this) {
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    obj = this;
    isSet = true;
}

void AdsController::ShowInterstitial() {
    if (Engine::Preferences::GetInt(kRemoveAdsKey) != 0) return;
    // Nothing loads an interstitial before the advertising service is wired in, so there is
    // none to show.
}

}  // namespace Game
