#pragma once
// What every fuzz harness shares. A harness feeds one input to one reader of outside data:
// the reader either takes it or refuses it with its own documented error; anything else (a
// crash, another exception, a sanitizer report) is a find.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"

namespace FuzzSupport {

// The log console neither echoes nor grows over millions of inputs.
inline void Quiet() {
    static const bool done = [] {
        Engine::LogConsole::SetEchoToStderr(false);
        Engine::LogConsole::SetCapacity(64);
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace FuzzSupport

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
