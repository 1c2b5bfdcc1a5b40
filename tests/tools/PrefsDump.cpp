// Prints stored preferences for the tests that run the real program: prefs_dump DIR KEY...
// gives one "KEY=VALUE" line per key ("KEY=" when it is missing), a text as it is stored
// and a whole number in decimal.

#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: prefs_dump DIR KEY...\n");
        return 2;
    }
    Engine::LogConsole::SetEchoToStderr(true);
    Engine::Preferences::Open(argv[1]);
    for (int i = 2; i < argc; ++i) {
        std::string value;
        if (Engine::Preferences::HasKey(argv[i])) {
            value = Engine::Preferences::GetString(argv[i]);
            if (value.empty()) value = std::to_string(Engine::Preferences::GetInt(argv[i]));
        }
        std::printf("%s=%s\n", argv[i], value.c_str());
    }
    Engine::Preferences::Close();
    return 0;
}
