// The advertising service's settings (content/ads.json, or --ads FILE).

#include "engine/ads/AdSettings.h"
#include "engine/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    try {
        Engine::Ads::Settings::Parse(FuzzSupport::Text(data, size), "ads.json");
    } catch (const Engine::DataError&) {
    }
    return 0;
}
