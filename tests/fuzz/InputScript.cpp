// A scripted input file (--input FILE).

#include <stdexcept>

#include "engine/ScriptedInput.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    // A std::runtime_error, or a type derived from it, is an accepted refusal here; other
    // exceptions leave the harness.
    try {
        Engine::ScriptedInput::Parse(FuzzSupport::Text(data, size), "fuzz.input");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
