#pragma once
// The advertising service as an engine subsystem: settings, the worker, the callback
// queue, what is on screen, and the app's foreground state. At the start of each frame it
// moves the shown advertisement on (reward, end) and then delivers what has fallen due.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ads/CallbackQueue.h"
#include "ads/LoadWorker.h"
#include "ads/Overlay.h"
#include "ads/Presenter.h"
#include "engine/Runtime.h"
#include "engine/ads/AdEvent.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"

namespace Engine::Ads {

class AdsSystem final : public Subsystem {
  public:
    static AdsSystem& Get() { return Runtime::Get<AdsSystem>(); }

    AdsSystem();
    ~AdsSystem() override;

    void OnPollEvents() override;

    void Configure(const Settings& settings);
    const Settings& CurrentSettings() const { return settings_; }
    void Initialize(std::function<void()> onComplete);
    bool Initialized() const { return initialized_; }
    Event<AppState>& AppStateChanged() { return appStateChanged_; }
    void SetCloseAtEnd(bool close) { closeAtEnd_ = close; }
    bool ShowingFullScreen() const { return presenter_.Showing(); }

    void Load(Ad& ad);
    void Destroy(Ad& ad);
    void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);

    // Deliveries not yet made (tests).
    size_t Waiting() const { return queue_.Size(); }

  private:
    struct Pending {
        std::shared_ptr<Ad> ad;          // a load, kept alive until answered
        std::string failure;             // its error message, as configured when asked
        std::function<void()> initDone;  // or the initialisation
    };

    double Now() const;
    void Post(std::function<void()> call);
    void Deliver(Delivery& delivery);
    void Answer(uint64_t order, const LoadOutcome& outcome);
    void FailPresent(const std::shared_ptr<FullScreenAd>& ad, std::string message);
    void KeepBannerInStep();

    Settings settings_;
    CallbackQueue queue_;
    std::unique_ptr<LoadWorker> worker_;  // after the queue it posts to, so it stops first
    uint64_t nextOrder_ = 1;
    std::unordered_map<uint64_t, Pending> pending_;
    std::vector<Delivery> due_;
    Overlay overlay_;
    Presenter presenter_;
    std::weak_ptr<Banner> banner_;  // the one on screen
    Event<AppState> appStateChanged_;
    AppState appState_ = AppState::Foreground;
    uint64_t pauseListener_ = 0;
    bool initialized_ = false;
    bool closeAtEnd_ = true;
};

}  // namespace Engine::Ads
