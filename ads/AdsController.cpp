/*
 * Requests, shows and renews the advertisements of the running app. Awake picks the identifiers
 * and settles which controller survives, Start initializes the service, and the first requests go
 * out only when the service answers. From then on the handlers put on each advertisement drive the
 * renewal, while Update handles the first app-open advertisement together with AppOpenAdManager.
 * The flag isSet marks the surviving controller; OnEnable, Start and Update do nothing without it.
 */
#include "ads/AdsController.h"

#include <string>
#include <utility>

#include "ads/AdUnitIds.h"
#include "ads/AmountText.h"
#include "ads/AppOpenAdManager.h"
#include "core/Log.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ads/Service.h"
#include "shell/ShowMain.h"

namespace Game {
namespace {
using namespace Engine::Ads;

// Read from the preferences on every call, so a value stored during play counts from the next
// banner request or interstitial show.
bool AdsRemoved() {
    return Engine::Preferences::GetInt(AdsController::kRemoveAdsKey) != 0;
}

// Handlers run from the service's queue: one that outlives the controller does nothing.
template <class Fn>
auto While(AdsController* controller, Fn fn) {
    // The handler receives the live controller as its first argument, then whatever the event
    // passes. That is why the functions given to While capture nothing and work through c.
    return [self = Engine::Ref<AdsController>(controller), fn](auto&&... args) {
        if (AdsController* c = self.Get()) fn(*c, std::forward<decltype(args)>(args)...);
    };
}
}  // namespace

// Must come before Awake, which copies the Android strings into the identifiers the requests use;
// a later call would not reach those.
void AdsController::SetUnitIds(const AdUnitIds& ids) {
    rewardIdAndroid = ids.rewardIdAndroid;
    rewardIdIOS = ids.rewardIdIOS;
    rewardInterstitialIdAndroid = ids.rewardInterstitialIdAndroid;
    rewardInterstitialIdIOS = ids.rewardInterstitialIdIOS;
    bannerIdAndroid = ids.bannerIdAndroid;
    bannerIdIOS = ids.bannerIdIOS;
    appOpenIdAndroid = ids.appOpenIdAndroid;
    appOpenIdIOS = ids.appOpenIdIOS;
    interstitialIdAndroid = ids.interstitialIdAndroid;
    interstitialIdIOS = ids.interstitialIdIOS;
}

void AdsController::Awake() {
    rewardId = rewardIdAndroid;
    rewardIDInterstitial = rewardInterstitialIdAndroid;
    bannerID = bannerIdAndroid;
    appOpenId = appOpenIdAndroid;
    interstitialId = interstitialIdAndroid;
    Log::Info("RemoveAds" + std::to_string(Engine::Preferences::GetInt(kRemoveAdsKey)));
    // One controller for the life of the app.
    if (obj && obj.Get() != this) {
        // The copy's isSet stays false, so its other callbacks return early even if they still run
        // before the object is gone.
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    // AppOpenAdManager finds the controller, and through it the app-open identifier, by this
    // reference.
    obj = this;
    Engine::SceneManager::KeepAcrossLoads(GetGameObject());
    isSet = true;
}

void AdsController::OnEnable() {
    if (!isSet) return;
    _sceneLoaded = Engine::SceneManager::AddSceneLoaded(
        While(this, [](AdsController&, Engine::Scene& scene, Engine::LoadSceneMode) {
            Log::Info("OnSceneLoaded: " + scene.Name());
            // With no active scene the index is logged as -1.
            const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
            Log::Info("Scene Index" + std::to_string(active ? active->BuildIndex() : -1));
        }));
}

// Not guarded by isSet: a controller whose OnEnable returned early comes here with _sceneLoaded
// still 0, the same value it is put back to after a removal.
void AdsController::OnDisable() {
    Log::Info("OnDisable");
    Engine::SceneManager::RemoveSceneLoaded(_sceneLoaded);
    _sceneLoaded = 0;
}

// The state handler is added once and not taken off again; While makes it do nothing when the
// controller is gone. Nothing is requested here, as the service has yet to report that it is
// ready.
void AdsController::Start() {
    if (!isSet) return;
    Service::AppStateChanged().Add(
        While(this, [](AdsController& c, AppState state) { c.OnAppStateChanged(state); }));
    Service::Initialize(While(this, [](AdsController& c) { c.OnSdkInitialized(); }));
}

// The rewarded interstitial is not among the first requests: it is loaded by
// RequestRewardInterstitial, or by the first call to show it.
void AdsController::OnSdkInitialized() {
    CreateAndLoadRewardedAd();
    RequestInterstitial();
    RequestBanner();
    AppOpenAdManager::Instance().LoadAd();
}

void AdsController::OnAppStateChanged(AppState state) {
    Log::Info({"App State is ", AppStateName(state)});
    if (state == AppState::Foreground) AppOpenAdManager::Instance().ShowAdIfAvailable();
}

// Runs its course once and then returns at the isFirstShow test. The flag also goes up when a
// return to the foreground shows the advertisement first, since ShowAdIfAvailable sets it.
void AdsController::Update() {
    if (!isSet) return;
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    if (manager.isFirstShow) return;
    if (manager.IsAvailable()) {
        // The first advertisement passes without the age test, because the manager's _isFirst
        // still holds.
        manager.ShowAdIfAvailable();
        manager.isFirstShow = true;
        if (ShowMain* cover = ShowMain::obj.Get()) cover->Show();
    }
    seconds += Engine::Time::deltaTime();
    // Strictly more than the wait: with frames of 0.5 s, the twelfth brings the sum to 6.0 and the
    // thirteenth, at 6.5, gives up.
    if (seconds > kFirstAppOpenWait) {
        manager.isFirstShow = true;
        if (ShowMain* cover = ShowMain::obj.Get()) cover->Show();
    }
}

void AdsController::RequestBanner() {
    Log::Info("Request");
    // Destroyed before the pointer is overwritten, as bannerView is the controller's only hold on
    // the old banner.
    if (bannerView) bannerView->Destroy();
    bannerView = Banner::Create(bannerID, Size::Standard(), Position::Bottom);
    // A loaded banner shows itself; with advertisements removed it stays unloaded, unseen.
    if (!AdsRemoved()) bannerView->Load();
}

// Loads even with advertisements removed; ShowInterstitial makes that check. The handlers are
// added before Load so that none of its events can be missed.
void AdsController::RequestInterstitial() {
    interstitial = Interstitial::Create(interstitialId);
    interstitial->onLoaded.Add([] { Log::Info("HandleAdLoaded event received"); });
    interstitial->onLoadFailed.Add([](const Error& error) {
        Log::Info({"HandleFailedToReceiveAd event received with message: ", error.message});
    });
    interstitial->onOpening.Add([] { Log::Info("HandleAdOpening event received"); });
    // One interstitial is always loading or ready: the next is asked for as this one goes.
    interstitial->onClosed.Add(While(this, [](AdsController& c) {
        Log::Info("HandleAdClosed event received");
        c.RequestInterstitial();
    }));
    interstitial->Load();
}

// Does nothing when no interstitial is ready: the request is not remembered for later.
void AdsController::ShowInterstitial() {
    if (!AdsRemoved() && interstitial && interstitial->IsLoaded()) interstitial->Show();
}

// Each call puts a new object into rewardedAd, so handlers that others added to the previous one
// do not carry over and must be added again. Renewal hangs on the reward; closing only writes a
// log line.
void AdsController::CreateAndLoadRewardedAd() {
    rewardedAd = Rewarded::Create(rewardId);
    rewardedAd->onLoaded.Add([] { Log::Info("HandleRewardedAdLoaded event received"); });
    // A fresh one is ready for the next time as soon as this one has paid out.
    rewardedAd->onRewardEarned.Add(While(this, [](AdsController& c, const Reward& reward) {
        Log::Info({"HandleRewardedAdRewarded event received for ", AmountText(reward.amount).View(),
                   " ", reward.type});
        c.CreateAndLoadRewardedAd();
    }));
    rewardedAd->onClosed.Add([] { Log::Info("HandleRewardedAdClosed event received"); });
    rewardedAd->Load();
}

void AdsController::UserChoseToWatchRewardAd() {
    const bool loaded = rewardedAd && rewardedAd->IsLoaded();
    Log::Info({"is loaded reklama ", loaded ? "True" : "False"});
    // The service shows nothing when it is not loaded.
    if (rewardedAd) rewardedAd->Show();
}

// The answer comes through the callback, so rewardedInterstitialAd changes only when a load
// succeeds; after an error the previous pointer stays.
void AdsController::RequestRewardInterstitial() {
    RewardedInterstitial::Load(
        rewardIDInterstitial,
        While(this, [](AdsController& c, const std::shared_ptr<RewardedInterstitial>& ad,
                       const std::optional<Error>& error) {
            if (error || !ad) return;
            c.rewardedInterstitialAd = ad;
            ad->onPresentFailed.Add(
                [](const Error&) { Log::Info("Rewarded interstitial ad has failed to present."); });
            ad->onPresented.Add([] { Log::Info("Rewarded interstitial ad has presented."); });
            ad->onDismissed.Add(
                [] { Log::Info("Rewarded interstitial ad has dismissed presentation."); });
            ad->onPaid.Add([](const PaidValue&) {
                Log::Info("Rewarded interstitial ad has received a paid event.");
            });
        }));
}

// The next load is asked for at once, without waiting for the dismissal. When nothing was held,
// the call shows nothing and only starts that load.
void AdsController::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->Show([](const Reward&) {});
    RequestRewardInterstitial();
}

void AdsController::Test() {
    CreateAndLoadRewardedAd();
    UserChoseToWatchRewardAd();
}

}  // namespace Game
