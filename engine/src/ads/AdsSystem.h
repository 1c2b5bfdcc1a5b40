#pragma once
// The advertising service as an engine subsystem: settings, the worker, the callback
// queue, what is on screen, and the app's foreground state. At the start of each frame it
// moves the shown advertisement on (reward, end) and then delivers what has fallen due.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ads/AdPool.h"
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
    const Settings& CurrentSettings() const { return network_->settings; }
    void Initialize(std::function<void()> onComplete);
    bool Initialized() const { return initialized_; }
    Event<AppState>& AppStateChanged() { return appStateChanged_; }
    void SetCloseAtEnd(bool close) { closeAtEnd_ = close; }
    bool ShowingFullScreen() const { return presenter_.Showing(); }

    void Load(Ad& ad);
    void Destroy(Ad& ad);
    void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);

    AdPool& Pool() { return pool_; }

    // Deliveries not yet made (tests).
    size_t Waiting() const { return queue_.Size(); }

  private:
    // The settings as configured, with each kind's load failure ready to hand over; a load
    // keeps the ones of its time.
    struct Network {
        explicit Network(const Settings& s);
        Settings settings;
        std::array<Error, kKindCount> failures;
    };
    struct Pending {
        uint64_t order = 0;
        std::shared_ptr<Ad> ad;  // a load, kept alive until answered
        std::shared_ptr<const Network> network;
        std::function<void()> initDone;  // or the initialisation
    };

    double Now() const;
    void Post(Call call);
    void Deliver(Delivery& delivery);
    void Answer(uint64_t order, const LoadOutcome& outcome);
    void FailPresent(const std::shared_ptr<FullScreenAd>& ad, std::string message);
    void KeepBannerInStep();

    AdPool pool_;
    CallbackQueue queue_;
    std::unique_ptr<LoadWorker> worker_;  // after the queue it posts to, so it stops first
    uint64_t nextOrder_ = 1;
    std::vector<Pending> pending_;
    std::vector<Delivery> due_;
    Overlay overlay_;
    Presenter presenter_;
    std::shared_ptr<const Network> network_;
    std::weak_ptr<Banner> banner_;  // the one on screen
    Event<AppState> appStateChanged_;
    AppState appState_ = AppState::Foreground;
    uint64_t pauseListener_ = 0;
    bool initialized_ = false;
    bool closeAtEnd_ = true;
};

}  // namespace Engine::Ads
