// The stored progress record (the preferences key "model"), as another version of the
// game or a damaged store may leave it. Loading never fails: it starts at level 1.

#include "engine/Preferences.h"
#include "fuzz/FuzzSupport.h"
#include "game/config/GameConfig.h"
#include "game/model/GameModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    Engine::Preferences::SetString(Game::GameModel::kKey, FuzzSupport::Text(data, size));
    Game::GameModel::Load(Game::Config::GameConfig());
    Engine::LogConsole::Clear();  // no leak look for what the input logged (PreferencesStore.cpp)
    return 0;
}
