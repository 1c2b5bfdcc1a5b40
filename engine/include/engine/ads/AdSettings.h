#pragma once
// How the advertising service's network behaves, per kind: how often it fills a request,
// how long a load takes, what it says when it fails, how long a shown advertisement lasts
// and when a rewarded one grants its reward. Read from a JSON file (content/ads.json, or
// the one named by --ads):
//
//   {
//     "seed": 7,                        optional; without it the run's seed decides
//     "initLatency": 0.5,               seconds until initialisation completes
//     "currency": "USD",                of the paid events
//     "interstitial": {                 also "banner", "rewarded", "rewardedInterstitial",
//       "fill": 0.9,                    "appOpen"; every member optional
//       "latency": [0.5, 2],            seconds: a number, or [min, max] drawn per load
//       "failure": "No fill.",          the error message of a load that is not filled
//       "duration": 5,                  seconds a shown advertisement lasts
//       "rewardAfter": 5,               rewarded kinds: seconds watched until the reward
//       "reward": {"amount": 10, "type": "coins"},
//       "value": [0.001, 0.004],        paid per impression, in the currency: number or range
//       "presentFailRate": 0,           share of filled advertisements that fail to present
//       "presentFailure": "..."         the message they fail with
//     }
//   }
//
// Latencies and durations run on the engine's unscaled clock: the virtual frame clock in
// headless runs (so a run repeats exactly for a seed) and the wall clock in a window.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/AdTypes.h"

namespace Engine {
class Json;
}

namespace Engine::Ads {

struct Range {
    double min = 0, max = 0;
    static constexpr Range Fixed(double value) { return {value, value}; }
};

struct KindSettings {
    double fill = 1;
    Range latency = Range::Fixed(1);
    std::string failure = "No fill.";
    double duration = 5;
    std::optional<double> rewardAfter;  // absent: the whole duration
    Reward reward{10, "coins"};
    Range value = Range::Fixed(0);
    double presentFailRate = 0;
    std::string presentFailure = "The ad failed to present.";

    double RewardAfter() const { return rewardAfter.value_or(duration); }
};

struct Settings {
    std::optional<uint32_t> seed;
    double initLatency = 0.5;
    std::string currency = "USD";
    std::array<KindSettings, kKindCount> kinds{};

    KindSettings& For(Kind kind) { return kinds[size_t(kind)]; }
    const KindSettings& For(Kind kind) const { return kinds[size_t(kind)]; }

    // Members left out keep these defaults. Throws DataError naming the source, the place
    // and what was expected (unknown members included, so a misspelt key is caught).
    static Settings FromJson(const Json& json);
    static Settings Parse(std::string_view text, std::string_view sourceName);
    // Throws DataError naming the file when it cannot be read.
    static Settings LoadFile(const std::filesystem::path& file);
};

}  // namespace Engine::Ads
