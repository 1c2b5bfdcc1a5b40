#include "engine/ads/Ad.h"

#include "ads/AdAccess.h"
#include "ads/AdsSystem.h"
#include "engine/ads/Banner.h"
#include "engine/ads/FullScreenAd.h"

namespace Engine::Ads {

namespace {
// A load-with-completion call: the completion gets the advertisement as its own kind.
template <class T>
void LoadWithCompletion(const std::shared_ptr<T>& ad, LoadCompletion<T> completion) {
    AdAccess::Completion(*ad) = [completion = std::move(completion)](
                                    const std::shared_ptr<Ad>& loaded, const Error* error) {
        if (!completion) return;
        if (error)
            completion(nullptr, *error);
        else
            completion(std::static_pointer_cast<T>(loaded), std::nullopt);
    };
    ad->Load();
}
}  // namespace

Ad::Ad(Kind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}
Ad::~Ad() = default;

void Ad::Load() {
    AdsSystem::Get().Load(*this);
}

void Ad::Destroy() {
    AdsSystem::Get().Destroy(*this);
}

std::shared_ptr<Banner> Banner::Create(std::string unitId, Size size, Position position) {
    return std::make_shared<Banner>(Private{}, std::move(unitId), size, position);
}

Banner::Banner(Private, std::string unitId, Size size, Position position)
    : Ad(Kind::Banner, std::move(unitId)), size_(size), position_(position) {}

void FullScreenAd::Show() {
    AdsSystem::Get().Show(*this, nullptr);
}

void FullScreenAd::ShowRewarding(std::function<void(const Reward&)> onReward) {
    AdsSystem::Get().Show(*this, std::move(onReward));
}

std::shared_ptr<Interstitial> Interstitial::Create(std::string unitId) {
    return std::make_shared<Interstitial>(Private{}, std::move(unitId));
}
void Interstitial::Load(std::string unitId, LoadCompletion<Interstitial> completion) {
    LoadWithCompletion(Create(std::move(unitId)), std::move(completion));
}
Interstitial::Interstitial(Private, std::string unitId)
    : FullScreenAd(Kind::Interstitial, std::move(unitId)) {}

std::shared_ptr<Rewarded> Rewarded::Create(std::string unitId) {
    return std::make_shared<Rewarded>(Private{}, std::move(unitId));
}
void Rewarded::Load(std::string unitId, LoadCompletion<Rewarded> completion) {
    LoadWithCompletion(Create(std::move(unitId)), std::move(completion));
}
Rewarded::Rewarded(Private, std::string unitId) : RewardingAd(Kind::Rewarded, std::move(unitId)) {}

std::shared_ptr<RewardedInterstitial> RewardedInterstitial::Create(std::string unitId) {
    return std::make_shared<RewardedInterstitial>(Private{}, std::move(unitId));
}
void RewardedInterstitial::Load(std::string unitId,
                                LoadCompletion<RewardedInterstitial> completion) {
    LoadWithCompletion(Create(std::move(unitId)), std::move(completion));
}
RewardedInterstitial::RewardedInterstitial(Private, std::string unitId)
    : RewardingAd(Kind::RewardedInterstitial, std::move(unitId)) {}

std::shared_ptr<AppOpen> AppOpen::Create(std::string unitId, Orientation orientation) {
    return std::make_shared<AppOpen>(Private{}, std::move(unitId), orientation);
}
void AppOpen::Load(std::string unitId, Orientation orientation,
                   LoadCompletion<AppOpen> completion) {
    LoadWithCompletion(Create(std::move(unitId), orientation), std::move(completion));
}
AppOpen::AppOpen(Private, std::string unitId, Orientation orientation)
    : FullScreenAd(Kind::AppOpen, std::move(unitId)), orientation_(orientation) {}

}  // namespace Engine::Ads
