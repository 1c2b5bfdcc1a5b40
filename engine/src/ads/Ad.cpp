/*
 * Passes what a game asks of an advertisement on to AdsSystem, and makes advertisements through
 * that service's pool. Create takes an object from the pool; the static Load also stores a
 * completion in it and starts the load. The service answers later, during its frame poll, through
 * Complete, which gives the stored completion either the advertisement or the error. When the last
 * owner lets go, Forget empties the object level by level, base class first, before the pool keeps
 * it for reuse.
 */
#include "engine/ads/Ad.h"

#include "ads/AdAccess.h"
#include "ads/AdsSystem.h"
#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"

namespace Engine::Ads {

namespace {
// Room for the handlers a game gives one advertisement, and for a unit identifier, so that
// one kept by the pool is handed out again without touching the heap.
constexpr size_t kHandlers = 4;
constexpr size_t kUnitIdRoom = 64;

template <class... E>
void Reserve(E&... events) {
    (events.Reserve(kHandlers), ...);
}
template <class... E>
void Clear(E&... events) {
    (events.Clear(), ...);
}

// Renew in the pool resets the unit identifier and the load state only. Whatever else a class
// adds, such as a banner's size, must be set by its Create.
template <class T>
std::shared_ptr<T> Make(std::string_view unitId) {
    return AdsSystem::Get().Pool().Make<T>(unitId);
}

// A load-with-completion call: the completion is kept by the advertisement until its
// answer.
template <class T>
void LoadWithCompletion(const std::shared_ptr<T>& ad, LoadCompletion<T>& slot,
                        LoadCompletion<T> completion) {
    // The advertisement is fresh from the pool and so idle, which means Load does start. AdsSystem
    // holds a shared pointer to it until the answer, so the caller's own may go at once.
    slot = std::move(completion);
    ad->Load();
}

// The completion goes before it is called: it is given once.
template <class T>
void CompleteOnce(LoadCompletion<T>& slot, const std::shared_ptr<Ad>& loaded, const Error* error) {
    struct Call {
        LoadCompletion<T> completion;
        const std::shared_ptr<Ad>& loaded;
        const Error* error;
        void operator()() {
            if (error)
                completion(nullptr, *error);
            else
                completion(std::static_pointer_cast<T>(loaded), std::nullopt);
        }
    } call{std::move(slot), loaded, error};
    // Moving out does not promise an empty slot, so it is emptied explicitly. A completion that
    // calls Destroy on its advertisement then drops nothing that is still running.
    slot = nullptr;
    // An advertisement loaded through the member Load has no completion and is told by its events
    // alone.
    if (!call.completion) return;
    // One reference: the guarded call fits in place.
    Runtime::Guard([&call] { call(); });
}
}  // namespace

// The pool builds its spares with an empty identifier. The reserved room lets Renew later assign
// one of up to 64 characters without allocating.
Ad::Ad(Kind kind, std::string_view unitId) : kind_(kind), unitId_(unitId) {
    unitId_.reserve(kUnitIdRoom);
    Reserve(onLoaded, onLoadFailed, onImpression, onPaid);
}
Ad::~Ad() = default;

// The identifier and load state stay as they were; Renew resets them when the object is handed out
// again.
void Ad::Forget() {
    Clear(onLoaded, onLoadFailed, onImpression, onPaid);
    DropCompletion();
}

// Does nothing while a load is under way or after Destroy. One already loaded or shown goes back
// to loading.
void Ad::Load() {
    AdsSystem::Get().Load(*this);
}

// Ends its use, not its lifetime: the object stays valid for its owners, but Load and Show ignore
// it from then on.
void Ad::Destroy() {
    AdsSystem::Get().Destroy(*this);
}

std::shared_ptr<Banner> Banner::Create(std::string_view unitId, Size size, Position position) {
    std::shared_ptr<Banner> banner = Make<Banner>(unitId);
    // A reused banner still has the size and position of its previous use, so both are written
    // each time.
    banner->size_ = size;
    banner->position_ = position;
    return banner;
}

Banner::Banner(Private, std::string_view unitId, Size size, Position position)
    : Ad(Kind::Banner, unitId), size_(size), position_(position) {}

FullScreenAd::FullScreenAd(Kind kind, std::string_view unitId) : Ad(kind, unitId) {
    Reserve(onOpening, onPresented, onPresentFailed, onClosed, onDismissed);
}

void FullScreenAd::Forget() {
    Ad::Forget();
    Clear(onOpening, onPresented, onPresentFailed, onClosed, onDismissed);
}

// A refusal, such as not being loaded yet, arrives later as onPresentFailed through the queue.
// After Destroy nothing is raised at all.
void FullScreenAd::Show() {
    AdsSystem::Get().Show(*this, nullptr);
}

// The handler reaches the presenter only if the showing begins; on a refusal it is dropped
// uncalled.
void FullScreenAd::ShowRewarding(std::function<void(const Reward&)> onReward) {
    AdsSystem::Get().Show(*this, std::move(onReward));
}

RewardingAd::RewardingAd(Kind kind, std::string_view unitId) : FullScreenAd(kind, unitId) {
    Reserve(onRewardEarned);
}

void RewardingAd::Forget() {
    FullScreenAd::Forget();
    Clear(onRewardEarned);
}

std::shared_ptr<Interstitial> Interstitial::Create(std::string_view unitId) {
    return Make<Interstitial>(unitId);
}
// The completion is where the caller first gets the advertisement. Unless it keeps a copy of the
// pointer, the object returns to the pool once the answer has been delivered.
void Interstitial::Load(std::string_view unitId, LoadCompletion<Interstitial> completion) {
    auto ad = Create(unitId);
    LoadWithCompletion(ad, ad->completion_, std::move(completion));
}
Interstitial::Interstitial(Private, std::string_view unitId)
    : FullScreenAd(Kind::Interstitial, unitId) {}
// Each class picks its own typed slot here. The downcast in CompleteOnce holds because the service
// passes the same advertisement it calls this on.
void Interstitial::Complete(const std::shared_ptr<Ad>& loaded, const Error* error) {
    CompleteOnce(completion_, loaded, error);
}

std::shared_ptr<Rewarded> Rewarded::Create(std::string_view unitId) {
    return Make<Rewarded>(unitId);
}
void Rewarded::Load(std::string_view unitId, LoadCompletion<Rewarded> completion) {
    auto ad = Create(unitId);
    LoadWithCompletion(ad, ad->completion_, std::move(completion));
}
Rewarded::Rewarded(Private, std::string_view unitId) : RewardingAd(Kind::Rewarded, unitId) {}
void Rewarded::Complete(const std::shared_ptr<Ad>& loaded, const Error* error) {
    CompleteOnce(completion_, loaded, error);
}

std::shared_ptr<RewardedInterstitial> RewardedInterstitial::Create(std::string_view unitId) {
    return Make<RewardedInterstitial>(unitId);
}
void RewardedInterstitial::Load(std::string_view unitId,
                                LoadCompletion<RewardedInterstitial> completion) {
    auto ad = Create(unitId);
    LoadWithCompletion(ad, ad->completion_, std::move(completion));
}
RewardedInterstitial::RewardedInterstitial(Private, std::string_view unitId)
    : RewardingAd(Kind::RewardedInterstitial, unitId) {}
void RewardedInterstitial::Complete(const std::shared_ptr<Ad>& loaded, const Error* error) {
    CompleteOnce(completion_, loaded, error);
}

std::shared_ptr<AppOpen> AppOpen::Create(std::string_view unitId, Orientation orientation) {
    std::shared_ptr<AppOpen> ad = Make<AppOpen>(unitId);
    // Like a banner's size, the orientation survives reuse and must be written each time.
    ad->orientation_ = orientation;
    return ad;
}
void AppOpen::Load(std::string_view unitId, Orientation orientation,
                   LoadCompletion<AppOpen> completion) {
    auto ad = Create(unitId, orientation);
    LoadWithCompletion(ad, ad->completion_, std::move(completion));
}
AppOpen::AppOpen(Private, std::string_view unitId, Orientation orientation)
    : FullScreenAd(Kind::AppOpen, unitId), orientation_(orientation) {}
void AppOpen::Complete(const std::shared_ptr<Ad>& loaded, const Error* error) {
    CompleteOnce(completion_, loaded, error);
}

}  // namespace Engine::Ads
