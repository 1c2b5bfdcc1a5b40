// A level file as a designer writes it (content/levels/*.json).

#include "game/level/LevelFile.h"
#include "engine/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    try {
        Game::Level::LevelFile::Parse(FuzzSupport::Text(data, size), "levels/Fuzz.json");
    } catch (const Engine::DataError&) {
    }
    return 0;
}
