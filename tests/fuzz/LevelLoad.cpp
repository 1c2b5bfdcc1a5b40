// A level file as a level load takes it: read, built into a scene with its nav mesh, units
// and graphs, and checked as a whole (what `hideseek validate` reports).

#include "app/GameContent.h"
#include "engine/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/LevelValidator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    // The checks ask every loaded nav mesh: each input gets a fresh engine.
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Game::GameContent::Install();
    // Every refusal is a finding; the reader's, builder's and checks' own errors included.
    Game::Level::ValidateLevelText(FuzzSupport::Text(data, size), "levels/Fuzz.json");
    Engine::Runtime::Reset();
    return 0;
}
