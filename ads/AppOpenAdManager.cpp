/*
 * Holds one app-open advertisement and decides when it may appear. LoadAd stores what arrives with
 * its time, ShowAdIfAvailable tests the age and presents it, and the handlers from Subscribe drop
 * it and load the next. AdsController must exist before a load, as the identifier comes from it.
 */
#include "ads/AppOpenAdManager.h"

#include <stdexcept>
#include <string>

#include "ads/AdsController.h"
#include "core/Log.h"
#include "engine/Time.h"
#include "engine/ads/FullScreenAd.h"

namespace Game {

AppOpenAdManager& AppOpenAdManager::Instance() {
    return Engine::Runtime::Get<AppOpenAdManager>();
}

void AppOpenAdManager::LoadAd() {
    Log::Info("Load");
    const AdsController* controller = AdsController::obj.Get();
    if (!controller) throw std::runtime_error("AppOpenAdManager: no advertisement controller");
    Engine::Ads::AppOpen::Load(
        controller->appOpenId, Engine::Ads::Orientation::Portrait,
        [this](std::shared_ptr<Engine::Ads::AppOpen> ad, std::optional<Engine::Ads::Error> error) {
            // A failure leaves _ad and _loadTime as they were.
            if (error) {
                Log::Info({"Failed to load the ad. (reason: ", error->message, ")"});
                return;
            }
            _ad = std::move(ad);
            _loadTime = Engine::Time::UtcNow();
        });
}

bool AppOpenAdManager::IsTimehasPassed() const {
    // The ratio of 60 counts in minutes: 90 seconds give 1.5 and pass, exactly 60 give 1.0 and do
    // not.
    const std::chrono::duration<double, std::ratio<60>> age = Engine::Time::UtcNow() - _loadTime;
    return age.count() > 1.0;
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!_ad) return;
    if (_isFirst) {
        Log::Info("First");
    } else {
        Log::Info("SecondsCase");
        if (!IsTimehasPassed()) return;
    }
    // Asked twice for the same advertisement, the handlers would answer its end twice.
    if (_subscribed.lock() != _ad) Subscribe(*_ad);
    // Set before Show, so the controller's Update stops waiting even if the presentation fails.
    isFirstShow = true;
    _ad->Show();
}

void AppOpenAdManager::Subscribe(Engine::Ads::AppOpen& ad) {
    _subscribed = _ad;
    ad.onDismissed.Add([this] {
        Log::Info("Closed app open ad");
        // Dropped before the new load, so IsAvailable is false until the next one arrives.
        _ad = nullptr;
        LoadAd();
    });
    ad.onPresentFailed.Add([this](const Engine::Ads::Error&) {
        _ad = nullptr;
        LoadAd();
    });
    ad.onPresented.Add([this] {
        Log::Info("Displayed app open ad");
        // Cleared on presentation, not on Show: after a failed first attempt the next
        // advertisement still skips the age test.
        _isFirst = false;
        isFirstShow = true;
    });
    ad.onImpression.Add([] { Log::Info("Recorded ad impression"); });
    ad.onPaid.Add([](const Engine::Ads::PaidValue& paid) {
        const std::string value = std::to_string(paid.valueMicros);  // in place: 15 digits
        Log::Info({"Received paid event. (currency: ", paid.currencyCode, ", value: ", value});
    });
}

}  // namespace Game
