// The "config" text resource. A configuration it gives must serve every parameter the game
// reads: reading one of them may not fail later.

#include "engine/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/GameConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    using Game::Config::GameParam;
    try {
        auto config =
            Game::Config::GameConfig::FromJson(FuzzSupport::Text(data, size), "resources/config");
        for (int p = 0; p <= int(GameParam::RescueReloadDuration); ++p)
            if (GameParam(p) != GameParam::AudibilityRadius) config.GetValue(GameParam(p));
    } catch (const Engine::DataError&) {
    }
    return 0;
}
