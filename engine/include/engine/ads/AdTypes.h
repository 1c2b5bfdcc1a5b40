#pragma once
// The values the advertising service hands to the game with its events.

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Ads {

enum class Kind { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
inline constexpr int kKindCount = 5;

// "banner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen": the keys of the
// settings file.
std::string_view KindKey(Kind kind);

// Why a load or a presentation failed, in the network's words.
struct Error {
    std::string message;
};

// What watching a rewarded advertisement earns.
struct Reward {
    double amount = 0;
    std::string type;
};

// What an impression earned: a currency code ("USD") and the value in millionths of it.
struct PaidValue {
    std::string currencyCode;
    int64_t valueMicros = 0;
};

enum class AppState { Foreground, Background };
// "Foreground" or "Background".
std::string_view AppStateName(AppState state);

enum class Orientation { Portrait, Landscape };

// Where a banner sits on the screen.
enum class Position { Top, Bottom };

// A banner's size in reference pixels of a 540 × 960 portrait screen (scaled with it).
struct Size {
    int width = 320;
    int height = 50;
    static constexpr Size Standard() { return {320, 50}; }
    constexpr bool operator==(const Size&) const = default;
};

}  // namespace Engine::Ads
