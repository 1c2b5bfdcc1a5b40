// The content list (content/project.json): the build list and the layer names.

#include "app/GameContent.h"
#include "engine/Json.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    try {
        Game::GameContent::Read(FuzzSupport::Text(data, size), "project.json");
    } catch (const Engine::DataError&) {
    }
    return 0;
}
