#include "shell/ShowMain.h"

#include "ads/AdsController.h"
#include "ads/AppOpenAdManager.h"
#include "engine/GameObject.h"

namespace Game {

void ShowMain::Start() {
    // A shell loaded again after the first chance has passed starts without its cover.
    if (AppOpenAdManager::Instance().isFirstShow) Show();
}

void ShowMain::Show() {
    if (AdsController* ads = AdsController::obj.Get()) ads->CreateAndLoadRewardedAd();
    if (canShow) GetGameObject().SetActive(false);
    canShow = false;
}

void ShowMain::ShowAds() {
    AppOpenAdManager::Instance().ShowAdIfAvailable();
}

}  // namespace Game
