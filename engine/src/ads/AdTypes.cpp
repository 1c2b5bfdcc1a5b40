/*
 * Gives kinds and app states their fixed names. Settings::FromJson matches the kind names against
 * JSON members, so renaming one changes which settings files are accepted.
 */
#include "engine/ads/AdTypes.h"

namespace Engine::Ads {

std::string_view KindKey(Kind kind) {
    switch (kind) {
        case Kind::Banner:
            return "banner";
        case Kind::Interstitial:
            return "interstitial";
        case Kind::Rewarded:
            return "rewarded";
        case Kind::RewardedInterstitial:
            return "rewardedInterstitial";
        case Kind::AppOpen:
            return "appOpen";
    }
    // Reached only by a value outside the listed kinds.
    return "banner";
}

std::string_view AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

}  // namespace Engine::Ads
