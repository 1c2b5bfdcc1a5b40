#include "app/Windowed.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "app/Session.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Window.h"
#include "engine/ui/Button.h"

namespace App {

int RunWindowed(const Options& options) {
    const bool screenshot = options.screenshot.has_value();
    // A screenshot is a picture of frame N: a virtual clock makes it the same every time.
    Engine::Runtime::Reset(screenshot ? Engine::ClockMode::Virtual : Engine::ClockMode::Real);
    Engine::Runtime::SetVirtualFrameRate(60);
    Engine::WindowSettings settings;
    settings.pace = !screenshot;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    settings.allowOffscreen = screenshot || (driver && std::strcmp(driver, "offscreen") == 0);
    try {
        Engine::Window::Open(settings);
    } catch (const Engine::WindowError& e) {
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
        Session session(options);
        session.Begin();
        Engine::Window::Run(options.frames.value_or(-1));
        if (screenshot) {
            Engine::Window::SaveScreenshot(*options.screenshot);
            std::printf("hideseek: wrote %s (%dx%d, %s)\n", options.screenshot->c_str(),
                        Engine::Window::Width(), Engine::Window::Height(),
                        Engine::Window::RendererName().c_str());
        }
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
