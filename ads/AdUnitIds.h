#pragma once
// The advertisement unit identifiers: five kinds by two platforms, settings of the content
// (resources/adunits.json) rather than of the code, so that a build for a network account
// changes data only:
//
//   {"rewardIdAndroid": "...", "rewardIdIOS": "...",
//    "rewardInterstitialIdAndroid": "...", "rewardInterstitialIdIOS": "...",
//    "bannerIdAndroid": "...", "bannerIdIOS": "...",
//    "appOpenIdAndroid": "...", "appOpenIdIOS": "...",
//    "interstitialIdAndroid": "...", "interstitialIdIOS": "..."}
//
// Every member is required and a non-empty string; an unknown member is an error too, so
// that a misspelt key cannot leave a kind without its unit.

#include <string>
#include <string_view>

namespace Game {

struct AdUnitIds {
    static constexpr const char* kResource = "adunits";

    std::string rewardIdAndroid, rewardIdIOS;
    std::string rewardInterstitialIdAndroid, rewardInterstitialIdIOS;
    std::string bannerIdAndroid, bannerIdIOS;
    std::string appOpenIdAndroid, appOpenIdIOS;
    std::string interstitialIdAndroid, interstitialIdIOS;

    // Throws Engine::DataError naming the source, the place and what was expected.
    static AdUnitIds Parse(std::string_view text, std::string_view sourceName);
    // The content's resource; Engine::ContentError when it is missing.
    static AdUnitIds Load();
};

}  // namespace Game
