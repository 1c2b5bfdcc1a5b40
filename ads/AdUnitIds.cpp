/*
 * Turns JSON text into the set of advertisement unit identifiers, refusing unknown members and
 * empty values. Load fetches the resource and hands its text to Parse, which checks the keys first
 * and the values after. One table of names and member pointers drives both passes, so the accepted
 * keys and the filled members stay the same set.
 */
#include "ads/AdUnitIds.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/Content.h"
#include "engine/Json.h"
#include "engine/TextResources.h"

namespace Game {
namespace {
using Field = std::string AdUnitIds::*;

// The size must match the rows: with 11 and ten rows, the last pair would hold an empty name and a
// null member pointer.
constexpr std::array<std::pair<std::string_view, Field>, 10> kFields{{
    {"rewardIdAndroid", &AdUnitIds::rewardIdAndroid},
    {"rewardIdIOS", &AdUnitIds::rewardIdIOS},
    {"rewardInterstitialIdAndroid", &AdUnitIds::rewardInterstitialIdAndroid},
    {"rewardInterstitialIdIOS", &AdUnitIds::rewardInterstitialIdIOS},
    {"bannerIdAndroid", &AdUnitIds::bannerIdAndroid},
    {"bannerIdIOS", &AdUnitIds::bannerIdIOS},
    {"appOpenIdAndroid", &AdUnitIds::appOpenIdAndroid},
    {"appOpenIdIOS", &AdUnitIds::appOpenIdIOS},
    {"interstitialIdAndroid", &AdUnitIds::interstitialIdAndroid},
    {"interstitialIdIOS", &AdUnitIds::interstitialIdIOS},
}};
}  // namespace

AdUnitIds AdUnitIds::Parse(std::string_view text, std::string_view sourceName) {
    const Engine::Json json = Engine::Json::Parse(text, sourceName);
    if (!json.IsObject()) json.Fail("expected an object of advertisement unit identifiers");
    // Unknown keys are looked for first, so a misspelt one is reported by its own name and not as
    // an absent member.
    for (const std::string& key : json.Keys())
        if (std::none_of(kFields.begin(), kFields.end(),
                         [&](const auto& field) { return field.first == key; }))
            json[key].Fail("expected one of the ten unit identifiers, found the member \"" + key +
                           "\"");
    AdUnitIds ids;
    for (const auto& [name, field] : kFields) {
        const Engine::Json value = json.Get(name);
        std::string id = value.AsString();
        if (id.empty()) value.Fail("expected a unit identifier, found an empty string");
        ids.*field = std::move(id);
    }
    return ids;
}

AdUnitIds AdUnitIds::Load() {
    // Serves the error messages only; the resource itself is looked up by its bare name.
    const std::string source = std::string("resources/") + kResource + ".json";
    const std::optional<std::string> text = Engine::TextResources::Load(kResource);
    if (!text)
        throw Engine::ContentError(source +
                                   ": missing: expected the advertisement unit identifiers");
    return Parse(*text, source);
}

}  // namespace Game
