#include "app/Windowed.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "app/Session.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Window.h"
#include "engine/ui/Button.h"

namespace App {

int RunWindowed(const Options& options, const Engine::WindowSettings& base) {
    const bool screenshot = options.screenshot.has_value();
    // A screenshot is a picture of frame N: a virtual clock makes it the same every time.
    Engine::Runtime::Reset(screenshot ? Engine::ClockMode::Virtual : Engine::ClockMode::Real);
    Engine::Runtime::SetVirtualFrameRate(60);
    Engine::WindowSettings settings = base;
    settings.pace = !screenshot;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    settings.allowOffscreen = screenshot || (driver && std::strcmp(driver, "offscreen") == 0);
    try {
        Engine::Window::Open(settings);
    } catch (const Engine::WindowError& e) {
        if (e.GetCause() != Engine::WindowError::Cause::Display) {
            std::fprintf(stderr, "hideseek: the window cannot start: %s\n", e.what());
            return 1;
        }
        std::fprintf(stderr,
                     "hideseek: cannot open a window (%s); is there a display? Try --headless.\n",
                     e.what());
        return 2;
    }
    int code = 0;
    try {
        Engine::Window::Install();
        // Sound is optional: without a device the game plays silently (one warning). A
        // screenshot has none to play.
        if (!screenshot) Engine::Audio::Open();
        Engine::ui::Button::SetClickObserver(
            [](Engine::ui::Button&) { Engine::Audio::Play("click"); });
        {
            std::optional<Session> session;
            try {
                session.emplace(options);
                session->Begin();
            } catch (const BadArgument&) {
                throw;  // a bad command line, not a content error: exit code 2
            } catch (const std::exception& e) {
                // Content that does not read (the content list, an input script) is shown
                // in the window like an error met while playing.
                Engine::LogConsole::Error(e.what());
                Engine::Runtime::ReportFatalError(e.what());
            }
            Engine::Window::Run(options.frames.value_or(-1));
        }
        if (!Engine::Runtime::FatalError().empty()) {
            std::fprintf(stderr, "hideseek: stopped: %s\n", Engine::Runtime::FatalError().c_str());
            code = 1;
        }
        if (screenshot) {
            Engine::Window::SaveScreenshot(*options.screenshot);
            std::printf("hideseek: wrote %s (%dx%d, %s)\n", options.screenshot->c_str(),
                        Engine::Window::Width(), Engine::Window::Height(),
                        Engine::Window::RendererName().c_str());
        }
    } catch (const BadArgument& e) {
        std::fprintf(stderr, "hideseek: %s\n", e.what());
        code = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hideseek: %s\n", e.what());
        code = 1;
    }
    Engine::ui::Button::SetClickObserver(nullptr);
    Engine::Runtime::Reset();
    Engine::Audio::Close();
    Engine::Window::Close();
    return code;
}

}  // namespace App
