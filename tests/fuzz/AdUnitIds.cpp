// The advertisement unit identifiers (resources/adunits.json). Identifiers it gives are
// never empty.

#include <cstdlib>

#include "ads/AdUnitIds.h"
#include "engine/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    try {
        const Game::AdUnitIds ids =
            Game::AdUnitIds::Parse(FuzzSupport::Text(data, size), "resources/adunits.json");
        if (ids.rewardIdAndroid.empty() || ids.interstitialIdIOS.empty()) std::abort();
    } catch (const Engine::DataError&) {
    }
    return 0;
}
