#include "ads/AdsSystem.h"

#include <algorithm>

#include "ads/AdAccess.h"
#include "engine/AppEvents.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace Engine::Ads {

namespace {
using State = AdAccess::State;
// Loads and deliveries under way at once in a game, kept room for from the start.
constexpr size_t kRoom = 32;

// What the network draws from for a load of this kind.
Draws DrawsOf(const KindSettings& kind) {
    return {kind.fill, kind.latency, kind.value, kind.presentFailRate};
}
}  // namespace

AdsSystem::Network::Network(const Settings& s) : settings(s) {
    for (int i = 0; i < kKindCount; ++i)
        failures[size_t(i)].message = s.kinds[size_t(i)].failure;
}

AdsSystem::AdsSystem()
    : worker_(std::make_unique<LoadWorker>(queue_, Random::NextSeed())),
      presenter_(overlay_, [this](Call call) { Post(std::move(call)); }),
      network_(std::make_shared<const Network>(Settings{})) {
    due_.reserve(kRoom);
    pending_.reserve(kRoom);
    // The platform reports the app's pause on the main thread; it reaches the game through
    // the queue like everything else, and only as a change.
    pauseListener_ = AppEvents::AddPauseListener([this](bool paused) {
        const AppState state = paused ? AppState::Background : AppState::Foreground;
        Post([this, state] {
            if (state == appState_) return;
            appState_ = state;
            appStateChanged_.Raise(state);
        });
    });
}

AdsSystem::~AdsSystem() {
    AppEvents::Remove(pauseListener_);
    worker_.reset();
    // Loads that will never be answered leave their advertisements free to load again.
    for (Pending& pending : pending_)
        if (pending.ad && AdAccess::StateOf(*pending.ad) == State::Loading)
            AdAccess::StateOf(*pending.ad) = State::Idle;
}

double AdsSystem::Now() const {
    return Time::unscaledTime();
}

void AdsSystem::Post(Call call) {
    Delivery d{Now(), nextOrder_++, {}};
    if (auto* fn = std::get_if<std::function<void()>>(&call))
        d.what = std::move(*fn);
    else
        d.what = std::move(std::get<AdCall>(call));
    queue_.Post(std::move(d));
}

void AdsSystem::Configure(const Settings& settings) {
    network_ = std::make_shared<const Network>(settings);
    LoadJob reseed;
    reseed.reseed = settings.seed.value_or(Random::NextSeed());
    worker_->Submit(std::move(reseed));
}

void AdsSystem::Initialize(std::function<void()> onComplete) {
    const uint64_t order = nextOrder_++;
    pending_.push_back(Pending{order, nullptr, nullptr, std::move(onComplete)});
    LoadJob job;
    job.order = order;
    job.requestedAt = Now();
    job.initLatency = network_->settings.initLatency;
    worker_->Submit(std::move(job));
}

void AdsSystem::Load(Ad& ad) {
    State& state = AdAccess::StateOf(ad);
    if (state == State::Loading || state == State::Destroyed) return;
    state = State::Loading;
    const uint64_t order = nextOrder_++;
    AdAccess::LoadOrder(ad) = order;
    // The failure it will meet is the one configured now.
    pending_.push_back(Pending{order, AdAccess::Self(ad), network_, {}});
    LoadJob job;
    job.order = order;
    job.requestedAt = Now();
    job.draws = DrawsOf(network_->settings.For(ad.GetKind()));
    worker_->Submit(std::move(job));
}

void AdsSystem::Destroy(Ad& ad) {
    AdAccess::StateOf(ad) = State::Destroyed;
    AdAccess::DropCompletion(ad);
    KeepBannerInStep();
    // The cover goes with it; the destroyed advertisement raises nothing more.
    if (presenter_.Showing() && presenter_.Shows(ad)) presenter_.Close();
}

void AdsSystem::FailPresent(const std::shared_ptr<FullScreenAd>& ad, std::string message) {
    Post([ad, error = Error{std::move(message)}] {
        if (!ad->IsDestroyed()) ad->onPresentFailed.Raise(error);
    });
}

void AdsSystem::Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    auto self = std::static_pointer_cast<FullScreenAd>(AdAccess::Self(ad));
    State& state = AdAccess::StateOf(ad);
    if (state == State::Destroyed) return;
    if (presenter_.Showing()) return FailPresent(self, "Another ad is already showing.");
    if (state == State::Shown) return FailPresent(self, "The ad has already been shown.");
    if (state != State::Loaded) return FailPresent(self, "The ad is not loaded yet.");
    state = State::Shown;
    const Settings& settings = network_->settings;
    const KindSettings& kind = settings.For(ad.GetKind());
    if (AdAccess::FailsToPresent(ad)) return FailPresent(self, kind.presentFailure);
    presenter_.Begin(self, kind, PaidValue{settings.currency, AdAccess::ValueMicros(ad)}, Now(),
                     std::move(onReward));
}

void AdsSystem::KeepBannerInStep() {
    if (!overlay_.BannerShown()) return;
    const std::shared_ptr<Banner> banner = banner_.lock();
    // A banner that reloads keeps its old picture meanwhile, as a network's would.
    if (!banner || !(banner->IsLoaded() || banner->IsLoading())) overlay_.HideBanner();
}

void AdsSystem::OnPollEvents() {
    KeepBannerInStep();
    const double now = Now();
    presenter_.Tick(now, closeAtEnd_);
    // Answers are keyed to the time they fall due: waiting for the worker to catch up
    // (it only computes) makes the delivery the same however the threads ran.
    worker_->WaitIdle();
    queue_.TakeDue(now, due_);
    for (Delivery& d : due_)
        Runtime::Guard([&] { Deliver(d); });
    due_.clear();
}

void AdsSystem::Deliver(Delivery& delivery) {
    if (auto* call = std::get_if<std::function<void()>>(&delivery.what)) {
        (*call)();
    } else if (auto* event = std::get_if<AdCall>(&delivery.what)) {
        if (!event->ad->IsDestroyed()) event->raise(*event->ad, event->paid);
    } else {
        Answer(delivery.order, std::get<LoadOutcome>(delivery.what));
    }
}

void AdsSystem::Answer(uint64_t order, const LoadOutcome& outcome) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const Pending& p) { return p.order == order; });
    if (it == pending_.end()) return;
    Pending pending = std::move(*it);
    pending_.erase(it);
    if (!pending.ad) {
        initialized_ = true;
        if (pending.initDone) pending.initDone();
        return;
    }
    Ad& ad = *pending.ad;
    // Destroyed, or loading again since: this answer is stale.
    if (AdAccess::StateOf(ad) != State::Loading || AdAccess::LoadOrder(ad) != order) return;
    if (!outcome.filled) {
        AdAccess::StateOf(ad) = State::Idle;
        const Error& error = pending.network->failures[size_t(ad.GetKind())];
        AdAccess::Complete(ad, nullptr, &error);
        ad.onLoadFailed.Raise(error);
        return;
    }
    AdAccess::StateOf(ad) = State::Loaded;
    AdAccess::ValueMicros(ad) = outcome.valueMicros;
    AdAccess::FailsToPresent(ad) = outcome.failsToPresent;
    AdAccess::Complete(ad, pending.ad, nullptr);
    ad.onLoaded.Raise();
    if (ad.GetKind() != Kind::Banner || ad.IsDestroyed()) return;
    // A loaded banner shows itself: the newest one takes the strip.
    auto banner = std::static_pointer_cast<Banner>(pending.ad);
    banner_ = banner;
    overlay_.ShowBanner(banner->GetSize(), banner->GetPosition(), banner->UnitId());
    Post(AdCall{pending.ad, [](Ad& a, const PaidValue&) { a.onImpression.Raise(); }, {}});
    Post(AdCall{pending.ad, [](Ad& a, const PaidValue& paid) { a.onPaid.Raise(paid); },
                PaidValue{network_->settings.currency, outcome.valueMicros}});
}

}  // namespace Engine::Ads
