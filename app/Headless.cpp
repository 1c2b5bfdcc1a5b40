/*
 * Runs one session without a window from start to exit code, sending log entries to stdout and the
 * reason for a failure to stderr. The runtime is reset to the virtual clock before the session is
 * made, and reset again after it has gone.
 */
#include "app/Headless.h"

#include <cstdio>
#include <exception>

#include "app/Session.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace App {

namespace {
// The level name is printed by length, so it need not end in a null. Flushing each entry keeps the
// output current through a pipe.
void PrintEntry(const Engine::LogEntry& e) {
    if (e.level == Engine::LogLevel::Info)
        std::printf("%s\n", e.text.c_str());
    else
        std::printf("%.*s: %s\n", int(Engine::LogConsole::LevelName(e.level).size()),
                    Engine::LogConsole::LevelName(e.level).data(), e.text.c_str());
    std::fflush(stdout);
}
}  // namespace

int RunHeadless(const Options& options) {
    Engine::Runtime::Reset(Engine::ClockMode::Virtual);
    Engine::Runtime::SetVirtualFrameRate(60);
    Engine::LogConsole::SetEchoToStderr(false);
    Engine::LogConsole::SetObserver(PrintEntry);
    int code = 0;
    try {
        Session session(options);
        session.Begin();
        // The 600 passed here is ten seconds at the frame rate set above.
        Engine::Runtime::Run(session.FrameBudget(60 * 10));
        // The error line is already out; the run fails with it.
        if (!Engine::Runtime::FatalError().empty()) {
            std::fprintf(stderr, "hideseek: stopped: %s\n", Engine::Runtime::FatalError().c_str());
            code = 1;
        }
    } catch (const BadArgument& e) {
        std::fprintf(stderr, "hideseek: %s\n", e.what());
        code = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideseek: %s\n", e.what());
        code = 1;
    }
    // The session lives inside the try block, so it is already destroyed here, also after an
    // exception.
    Engine::Runtime::Reset();
    Engine::LogConsole::SetObserver(nullptr);
    return code;
}

}  // namespace App
